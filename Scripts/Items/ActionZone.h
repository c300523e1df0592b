#pragma once
/// A trigger area that raises designer events when objects with one of its tags enter or leave
/// it, with a pause after each action and a limit on the number of actions of each kind.
#include <string>
#include <vector>

#include "Scripts/Interfaces/IResetable.h"
#include "platform/core/Component.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class TypeRegistry;
}

class ActionZone : public hurtle::Component, public Interfaces::IResetable {
 public:
  // Designer fields.
  /// Enter actions and exit actions allowed (each counted on its own) until the next reset; 0 or
  /// less: unlimited.
  int _maxActionsAmount = 0;
  /// Seconds after an action before the next action of the same kind.
  float _pauseBeforeCanNextAction = 0;
  /// Exact, case-sensitive object tags the zone reacts to.
  std::vector<std::string> ContactTags;
  hurtle::DesignerEvent OnZoneEnter, OnZoneExit;

  // Set by code.
  int _currentEntersAmount = 0, _currentExitsAmount = 0;
  bool _canEnter = true, _canExit = true;

  int MaxActionsAmount() const { return _maxActionsAmount; }
  /// Both counters back to 0; a pause in progress goes on.
  void Reset() override;

  static void Register(hurtle::TypeRegistry& r);
  void OnTriggerEnter(const hurtle::TriggerContact& contact) override;
  void OnTriggerLeave(const hurtle::TriggerContact& contact) override;

 private:
  bool Accepts(const hurtle::TriggerContact& contact, bool ready, int done) const;
  /// Raises `event`, then blocks that kind of action for the pause.
  hurtle::Routine Action(hurtle::DesignerEvent& event, bool& ready, int& done);
};
