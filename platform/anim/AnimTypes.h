#pragma once
/// Registers the animation components (Animator) with their designer fields and operations.
namespace hurtle {

class TypeRegistry;

/// Animator: fields "graph" (asset name or inline graph), "unscaledTime", "speed"; operations
/// "SetTrigger"(name), "ResetTrigger"(name), "Rebind".
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace hurtle
