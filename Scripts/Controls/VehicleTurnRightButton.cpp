/*
 * Registers the turn button's type and makes its keys a designer field.
 */
#include "Scripts/Controls/VehicleTurnRightButton.h"

#include "platform/data/TypeRegistry.h"

void VehicleTurnRightButton::Register(hurtle::TypeRegistry& r) { r.Register<VehicleTurnRightButton>("VehicleTurnRightButton").Field("keys", &VehicleTurnRightButton::keys); }
