/*
 * Registers the turn button's type and makes its keys a designer field.
 */
#include "Scripts/Controls/VehicleTurnLeftButton.h"

#include "platform/data/TypeRegistry.h"

void VehicleTurnLeftButton::Register(hurtle::TypeRegistry& r) { r.Register<VehicleTurnLeftButton>("VehicleTurnLeftButton").Field("keys", &VehicleTurnLeftButton::keys); }
