#pragma once
/// An open line of edges through `points` (local units), solid from both sides and without
/// thickness: good for ground lines, never for containing points.
#include <vector>

#include "platform/physics/Collider.h"

namespace hurtle {

class EdgeCollider final : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  /// At least two points; consecutive points closer than 0.005 units are merged. Returns false
  /// (logged, nothing changed) for fewer than two or non-finite points.
  bool SetPoints(std::vector<Vec2> points);

 protected:
  void BuildShapes(ShapeList& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.f}, {0.5f, 0.f}};
};

}  // namespace hurtle
