#pragma once
/// Registers the interface components with their designer fields and operations.
namespace hurtle {

class TypeRegistry;

/// Canvas, UiRect, Image, TextLabel, Button, Toggle (and their bases Graphic and Selectable) and
/// the ImageType, FillMethod and TextAlignment enums. Call once at start-up, before templates load.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace hurtle
