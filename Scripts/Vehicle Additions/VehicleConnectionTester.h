#pragma once
/// Runs a designer event when a fixed joint of its object breaks; other joint kinds are ignored.
#include "platform/core/Component.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class TypeRegistry;
}

class VehicleConnectionTester : public hurtle::Component {
 public:
  hurtle::DesignerEvent OnFixedJointDestroyed;
  static void Register(hurtle::TypeRegistry& r);
  void OnJointBreak(hurtle::Joint& joint) override;
};
