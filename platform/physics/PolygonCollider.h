#pragma once
/// One or more outlines (paths) in the object's local units, each a simple polygon that may be
/// concave: the collider is their union. Every path is split into convex pieces once, when it is
/// set. Paths inside other paths do not cut holes.
#include <cstddef>
#include <vector>

#include "platform/physics/Collider.h"

namespace hurtle {

class PolygonCollider final : public Collider {
 public:
  /// A unit square around the origin until paths are set.
  PolygonCollider();

  std::size_t pathCount() const { return paths_.size(); }
  /// Path `i` (empty when out of range), in the order it was given.
  const std::vector<Vec2>& GetPath(std::size_t i) const;
  const std::vector<std::vector<Vec2>>& paths() const { return paths_; }
  /// Replaces path `i`, or appends it when `i` == pathCount(). A path that is not a simple outline
  /// (ConvexDecomposition::WhyNotSimple) is refused with a log line naming the object, and false.
  bool SetPath(std::size_t i, std::vector<Vec2> points);
  /// Replaces all paths; refused whole when any of them is not simple.
  bool SetPaths(std::vector<std::vector<Vec2>> paths);
  /// The convex pieces of every path, in local units.
  const std::vector<std::vector<Vec2>>& pieces() const { return pieces_; }

 protected:
  void BuildShapes(ShapeList& out) const override;

 private:
  bool Split(const std::vector<std::vector<Vec2>>& paths, std::vector<std::vector<Vec2>>& pieces) const;

  std::vector<std::vector<Vec2>> paths_;
  std::vector<std::vector<Vec2>> pieces_;
};

}  // namespace hurtle
