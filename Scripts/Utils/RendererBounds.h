#pragma once
/// The world-space box a world renderer covers, worked out from its designer data and its
/// object's transform (sprites, meshes and lines; particles and world text have no fixed extent).
#include <optional>

#include "platform/physics/Bounds.h"

namespace hurtle {
class Renderable;
}

class RendererBounds {
 public:
  /// Nothing for a renderer that covers no known area (no sprite, an empty mesh, particles).
  static std::optional<hurtle::Bounds> Of(const hurtle::Renderable& renderer);
};
