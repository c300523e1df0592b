#pragma once
namespace hurtle {
class TypeRegistry;
}
/// Registers every component of the windows (the list records LevelData and VehicleData are
/// registered with the game core).
void RegisterMenuTypes(hurtle::TypeRegistry& r);
