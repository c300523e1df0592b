#pragma once
/// A random point inside a 2D collider, drawn uniformly over the collider's bounds until one falls
/// inside the shape. Shared by the bomb rain and the teleport.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace hurtle {
class Collider;
}

class RandomPointInCollider {
 public:
  /// Draws this many points before giving up on a shape that covers almost none of its bounds
  /// (or is disabled and contains nothing).
  static constexpr int kMaxDraws = 1000;

  /// Takes the collider's world bounds now; later moves of the collider are not seen.
  explicit RandomPointInCollider(hurtle::Collider* collider);

  /// A point inside the collider; after kMaxDraws misses, the centre of the bounds (logged once).
  hurtle::Vec2 RandomPoint();

  hurtle::Vec2 minBound() const { return _minBound; }
  hurtle::Vec2 maxBound() const { return _maxBound; }

 private:
  hurtle::Ref<hurtle::Collider> _collider;
  hurtle::Vec2 _minBound, _maxBound;
  bool _warned = false;
};
