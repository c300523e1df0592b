/*
 * Registers the button's type with its key list as the one field.
 */
#include "Scripts/Controls/VehicleForwardButton.h"

#include "platform/data/TypeRegistry.h"

void VehicleForwardButton::Register(hurtle::TypeRegistry& r) { r.Register<VehicleForwardButton>("VehicleForwardButton").Field("keys", &VehicleForwardButton::keys); }
