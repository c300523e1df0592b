#pragma once
/// Result of PhysicsWorld::Raycast. Reads false when nothing was hit.
#include "platform/core/Math.h"

namespace hurtle {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  /// World point where the ray enters the collider (the origin when it starts inside one).
  Vec2 point;
  /// Surface normal at `point`; (0, 0) when the ray starts inside the collider.
  Vec2 normal;
  /// World units from the origin to `point`.
  float distance = 0;

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace hurtle
