#pragma once
/// Keeps a camera's view rectangle inside a polygon (the area a level may show). Where the polygon
/// is narrower or lower than the view, the view is centred on the polygon's bounds in that
/// direction instead. Exact for convex polygons; for a concave one the view is kept on the inner
/// side of every edge's line, which never shows outside but may stop short of a concave pocket.
#include <vector>

#include "platform/core/Math.h"

namespace hurtle {

class Confiner {
 public:
  /// World-space outline in either winding; fewer than three points turns confinement off.
  void SetPath(std::vector<Vec2> points);
  void Clear() { path_.clear(); }
  bool empty() const { return path_.size() < 3; }
  /// The outline, counter-clockwise.
  const std::vector<Vec2>& path() const { return path_; }
  Vec2 boundsMin() const { return min_; }
  Vec2 boundsMax() const { return max_; }
  bool convex() const { return convex_; }

  /// The view centre nearest to `desired` for a view of half size `half` (world units).
  Vec2 Confine(Vec2 desired, Vec2 half) const;
  /// Whether the view rectangle lies inside the outline, allowing `tolerance` world units.
  bool Contains(Vec2 centre, Vec2 half, float tolerance = 1e-3f) const;
  /// Even-odd point test.
  bool ContainsPoint(Vec2 p) const;

 private:
  std::vector<Vec2> path_;
  Vec2 min_, max_;
  bool convex_ = true;
};

}  // namespace hurtle
