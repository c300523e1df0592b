/*
 * Turns trigger contacts into designer events: the enter and leave callbacks ask the same filter,
 * then start the same routine, each with its own event, ready flag and counter. Entering therefore
 * never uses up or blocks leaving. Reset clears the counters alone, so it can run while a pause is
 * still counting down.
 */
#include "Scripts/Items/ActionZone.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerContact.h"

using namespace hurtle;

bool ActionZone::Accepts(const TriggerContact& contact, bool ready, int done) const {
  // The zone's own trigger area, not a solid collider of the zone's object entering another one.
  if (contact.collider && !contact.collider->isTrigger()) return false;
  if (!ready) return false;
  // With a limit of 2, counts 0 and 1 pass and 2 is refused until Reset; a limit of 0 skips this
  // test.
  if (_maxActionsAmount > 0 && done >= _maxActionsAmount) return false;
  for (const std::string& tag : ContactTags)
    if (contact.CompareTag(tag)) return true;
  return false;
}

void ActionZone::OnTriggerEnter(const TriggerContact& contact) {
  if (Accepts(contact, _canEnter, _currentEntersAmount)) StartRoutine(Action(OnZoneEnter, _canEnter, _currentEntersAmount));
}

void ActionZone::OnTriggerLeave(const TriggerContact& contact) {
  if (Accepts(contact, _canExit, _currentExitsAmount)) StartRoutine(Action(OnZoneExit, _canExit, _currentExitsAmount));
}

// The references are this zone's own members: the routine ends with the zone's object.
Routine ActionZone::Action(DesignerEvent& event, bool& ready, int& done) {
  event.Invoke();
  ready = false;
  done += 1;
  // The flag stays false across this wait, so matching contacts in that time are dropped, not
  // queued.
  co_await WaitSeconds{_pauseBeforeCanNextAction};
  ready = true;
}

void ActionZone::Reset() {
  _currentEntersAmount = 0;
  _currentExitsAmount = 0;
}

void ActionZone::Register(TypeRegistry& r) {
  r.Register<ActionZone>("ActionZone")
      .Field("_maxActionsAmount", &ActionZone::_maxActionsAmount)
      .Field("_pauseBeforeCanNextAction", &ActionZone::_pauseBeforeCanNextAction)
      .Field("ContactTags", &ActionZone::ContactTags)
      .Field("OnZoneEnter", &ActionZone::OnZoneEnter)
      .Field("OnZoneExit", &ActionZone::OnZoneExit)
      .Operation("Reset", &ActionZone::Reset);
}
