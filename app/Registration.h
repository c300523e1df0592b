#pragma once

namespace hurtle {
class TypeRegistry;
/// Registers every component type of the engine layer and of the game.
void RegisterAllTypes(TypeRegistry& registry);
/// Reads the project data every run needs before any template: the layer names.
void LoadProjectSettings();
}  // namespace hurtle
