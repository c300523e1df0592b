#pragma once
/// A counter label on an action zone: shows how many actions the zone has left ("-" for a zone
/// without a limit), coloured by a gradient over the fraction left.
#include "Scripts/Interfaces/IResetable.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class WorldText;
class TypeRegistry;
}  // namespace hurtle
class ActionZone;

class PinBall : public hurtle::Component, public Interfaces::IResetable {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::WorldText> _amountText;
  /// Colour over the fraction left: 0 none, 1 all.
  hurtle::Gradient _amountGradient;
  /// Raised when a limited counter reaches 0.
  hurtle::DesignerEvent OnZeroAmount;

  // Set by code.
  hurtle::Ref<ActionZone> _actionZone;
  /// The zone's limit; 1 without a zone.
  int _pinsAmount = 1;
  int _currentPinsAmount = 0;
  /// The zone has no limit.
  bool _isInfinity = false;

  /// One less left; for designer events (the zone's enter event, say).
  void DecrementAmount();
  /// Full again: the total re-read from the zone.
  void Reset() override;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;

 private:
  void RefreshLabel();
};
