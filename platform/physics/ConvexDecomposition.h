#pragma once
/// Splits a simple polygon outline into convex pieces, since Box2D only collides convex polygons
/// of at most 8 vertices: ear clipping into triangles, then merging neighbours across their shared
/// edges while the union stays convex and small enough.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hurtle {

class ConvexDecomposition {
 public:
  static constexpr int kMaxVertices = 8;  // b2_maxPolygonVertices
  /// Consecutive points closer than this count as one (Box2D's weld distance), in the path's units.
  static constexpr float kMergeDistance = 0.0025f;

  /// Empty when `path` is a simple outline: finite points, at least three distinct corners, some
  /// area, and no edge crossing or touching an edge that is not its neighbour. Otherwise the reason,
  /// naming the edges by the index of their first point.
  static std::string WhyNotSimple(const std::vector<Vec2>& path);

  /// Convex counter-clockwise pieces of at most `maxVertices` (3..8) points that together cover
  /// the outline exactly. The winding of `path` does not matter. Returns false, with the reason
  /// in `why` when given, for an outline that is not simple.
  static bool Decompose(const std::vector<Vec2>& path, std::vector<std::vector<Vec2>>& pieces,
                        std::string* why = nullptr, int maxVertices = kMaxVertices);

  /// Shoelace area, positive for a counter-clockwise outline.
  static float SignedArea(const std::vector<Vec2>& path);
};

}  // namespace hurtle
