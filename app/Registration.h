#pragma once

namespace hurtle {
class TypeRegistry;
/// Registers every component type of the engine layer and of the game.
void RegisterAllTypes(TypeRegistry& registry);
}  // namespace hurtle
