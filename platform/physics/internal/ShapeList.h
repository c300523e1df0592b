#pragma once
// Internal to platform/physics: the Box2D shapes of one collider, built in the space of the body
// that carries them. Colliders describe their outline in their object's local units; the list maps
// it through the object's world transform (with scale and mirroring) into the body's frame and
// drops pieces that Box2D would reject (degenerate polygons, coincident points), so no shape that
// reaches Box2D can trip one of its assertions.
//
// A list can be kept and filled again (Reset): its storage stays, so rebuilding a collider's shapes
// on each activation allocates nothing once the list has held them.
#include <cstddef>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/Math.h"

namespace hurtle {

class Transform;

class ShapeList {
 public:
  ShapeList();
  /// Local points of `source` (plus `offset`) go to the frame of a body at `bodyPosition`,
  /// `bodyRadians` in the world.
  ShapeList(const Transform& source, Vec2 offset, Vec2 bodyPosition, float bodyRadians);
  ~ShapeList();
  ShapeList(const ShapeList&) = delete;
  ShapeList& operator=(const ShapeList&) = delete;

  /// Empties the list (keeping its storage) for shapes mapped as by the constructor.
  void Reset(const Transform& source, Vec2 offset, Vec2 bodyPosition, float bodyRadians);

  /// A convex outline of 3..8 points in any winding. Returns false when it was dropped.
  bool AddConvex(const std::vector<Vec2>& local);
  bool AddConvex(const Vec2* local, std::size_t count);
  /// A rectangle of `size` centred on `center`, turned by `degrees`.
  void AddBox(Vec2 center, Vec2 size, float degrees = 0.f);
  void AddCircle(Vec2 center, float radius);
  /// An edge chain, solid from both sides; `loop` closes it.
  void AddChain(const std::vector<Vec2>& local, bool loop);

  /// The shapes in the order they were added; valid until the next Reset or Add.
  std::size_t size() const { return order_.size(); }
  const b2Shape& shape(std::size_t i) const;

 private:
  enum class Kind : unsigned char { Polygon, Circle, Chain };
  struct Entry {
    Kind kind;
    std::size_t index;
  };
  Vec2 Map(Vec2 local) const;
  b2ChainShape& NextChain();
  // Local -> body frame: [a c tx; b d ty].
  float a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0;
  float radiusScale_ = 1;
  std::vector<Entry> order_;
  std::vector<b2PolygonShape> polygons_;
  std::size_t polygonCount_ = 0;
  std::vector<b2CircleShape> circles_;
  std::size_t circleCount_ = 0;
  // Chains own Box2D memory and cannot be copied: kept by pointer and refilled.
  std::vector<std::unique_ptr<b2ChainShape>> chains_;
  std::size_t chainCount_ = 0;
  // Scratch of the Add functions.
  std::vector<Vec2> points_, hull_, kept_;
  std::vector<b2Vec2> chainPoints_;
};

}  // namespace hurtle
