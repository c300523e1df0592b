#pragma once

namespace hurtle {
class TypeRegistry;
}

/// Registers the level items and their animation-event receivers with their designer fields and
/// operations. Explosion goes first: the bombs and the jetpack inherit its fields.
void RegisterItemTypes(hurtle::TypeRegistry& r);
