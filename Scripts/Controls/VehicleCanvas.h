#pragma once
/// On the vehicle buttons canvas: the way to its four hold buttons and the hint above them.
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class TypeRegistry;
}  // namespace hurtle
class VehicleBackButton;
class VehicleForwardButton;
class VehicleTurnLeftButton;
class VehicleTurnRightButton;

class VehicleCanvas : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<VehicleBackButton> vehicleBackButton;
  hurtle::Ref<VehicleForwardButton> vehicleForwardButton;
  hurtle::Ref<VehicleTurnLeftButton> vehicleTurnLeftButton;
  hurtle::Ref<VehicleTurnRightButton> vehicleTurnRightButton;
  hurtle::Ref<hurtle::SceneObject> aboveText;
  /// The hint's label, taken on creation.
  hurtle::Ref<hurtle::TextLabel> _aboveText;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
};
