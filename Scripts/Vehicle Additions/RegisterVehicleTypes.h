#pragma once
namespace hurtle {
class TypeRegistry;
}
/// Registers the vehicle additions and the joystick and vehicle-button controls. Call it after
/// the level items: the dynamite derives from their explosion.
void RegisterVehicleTypes(hurtle::TypeRegistry& r);
