/*
 * Registers the button's type and opens its key list to the designer.
 */
#include "Scripts/Controls/VehicleBackButton.h"

#include "platform/data/TypeRegistry.h"

void VehicleBackButton::Register(hurtle::TypeRegistry& r) { r.Register<VehicleBackButton>("VehicleBackButton").Field("keys", &VehicleBackButton::keys); }
