#pragma once
/// Triangles in an object's local space, with optional per-vertex colours and texture coordinates
/// (uv (0, 0) is the picture's bottom-left corner). Filled by code, for example from a collider's
/// outline; drawn by a MeshRenderer.
#include <vector>

#include "platform/core/Math.h"

namespace hurtle {

class Mesh {
 public:
  std::vector<Vec3> vertices;
  /// Empty, or one per vertex.
  std::vector<Color> colors;
  /// Empty, or one per vertex.
  std::vector<Vec2> uv;
  /// Three vertex indices per triangle, either winding.
  std::vector<int> triangles;

  void Clear();
  /// Recomputes boundsMin/boundsMax from the vertices (x, y).
  void RecalculateBounds();
  Vec2 boundsMin() const { return boundsMin_; }
  Vec2 boundsMax() const { return boundsMax_; }
  /// Half the bounds' size.
  Vec2 extents() const { return (boundsMax_ - boundsMin_) * 0.5f; }
  /// False when an index is out of range or the colour or uv lists have the wrong length.
  bool IsValid() const;

 private:
  Vec2 boundsMin_, boundsMax_;
};

}  // namespace hurtle
