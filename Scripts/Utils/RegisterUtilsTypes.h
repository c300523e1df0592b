#pragma once
/// Registers the utility components (polygon meshes and the developer tools).
namespace hurtle {
class TypeRegistry;
}

/// Call once at start-up, after the interface types (FPSOverlay derives from Graphic).
void RegisterUtilsTypes(hurtle::TypeRegistry& r);
