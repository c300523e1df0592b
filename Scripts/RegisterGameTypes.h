#pragma once

namespace hurtle {
class TypeRegistry;
}

/// Registers every component type of the game with its designer fields and operations.
void RegisterGameTypes(hurtle::TypeRegistry& r);
