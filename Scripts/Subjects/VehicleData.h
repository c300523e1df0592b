#pragma once
/// One entry of the vehicle menu: the widgets that show one vehicle.
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class Image;
class TypeRegistry;
}  // namespace hurtle

class VehicleData : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::TextLabel> nameVehicle;
  hurtle::Ref<hurtle::Image> imageVehicle;
  hurtle::Ref<hurtle::SceneObject> iconLock;
  hurtle::Ref<hurtle::SceneObject> priceText;
  bool isVehicleSold = false;  // set by the vehicle menu
  static void Register(hurtle::TypeRegistry& r);
};
