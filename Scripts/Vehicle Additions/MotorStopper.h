#pragma once
/// Stops the subject's wheel motors when its object touches anything but the figure, then switches
/// itself off, so it reports at most once until something activates it again.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class MotorStopper : public hurtle::Component {
 public:
  static hurtle::Callback<> OnStopperCollide;
  static void Register(hurtle::TypeRegistry& r);
  void OnCollisionBegin(const hurtle::Collision& c) override;
};
