#pragma once
/// The components of the desktop game: preferences panel, pause in the background, quick restart,
/// switch pictures.
namespace hurtle {
class TypeRegistry;
}

void RegisterDesktopTypes(hurtle::TypeRegistry& r);
