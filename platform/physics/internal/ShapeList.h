#pragma once
// Internal to platform/physics: the Box2D shapes of one collider, built in the space of the body
// that carries them. Colliders describe their outline in their object's local units; the list maps
// it through the object's world transform (with scale and mirroring) into the body's frame and
// drops pieces that Box2D would reject (degenerate polygons, coincident points), so no shape that
// reaches Box2D can trip one of its assertions.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class b2Shape;

namespace hurtle {

class Transform;

class ShapeList {
 public:
  /// Local points of `source` (plus `offset`) go to the frame of a body at `bodyPosition`,
  /// `bodyRadians` in the world.
  ShapeList(const Transform& source, Vec2 offset, Vec2 bodyPosition, float bodyRadians);
  ~ShapeList();
  ShapeList(const ShapeList&) = delete;
  ShapeList& operator=(const ShapeList&) = delete;

  /// A convex outline of 3..8 points in any winding. Returns false when it was dropped.
  bool AddConvex(const std::vector<Vec2>& local);
  /// A rectangle of `size` centred on `center`, turned by `degrees`.
  void AddBox(Vec2 center, Vec2 size, float degrees = 0.f);
  void AddCircle(Vec2 center, float radius);
  /// An edge chain, solid from both sides; `loop` closes it.
  void AddChain(const std::vector<Vec2>& local, bool loop);

  const std::vector<std::unique_ptr<b2Shape>>& shapes() const { return shapes_; }

 private:
  Vec2 Map(Vec2 local) const;
  // Local -> body frame: [a c tx; b d ty].
  float a_, b_, c_, d_, tx_, ty_;
  float radiusScale_;
  std::vector<std::unique_ptr<b2Shape>> shapes_;
};

}  // namespace hurtle
