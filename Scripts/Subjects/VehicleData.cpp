/*
 * Registers the four widget references of a menu entry by name; isVehicleSold stays out, as the
 * menu sets it while running.
 */
#include "Scripts/Subjects/VehicleData.h"

#include "platform/data/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

void VehicleData::Register(TypeRegistry& r) {
  r.Register<VehicleData>("VehicleData")
      .Field("nameVehicle", &VehicleData::nameVehicle)
      .Field("imageVehicle", &VehicleData::imageVehicle)
      .Field("iconLock", &VehicleData::iconLock)
      .Field("priceText", &VehicleData::priceText);
}
