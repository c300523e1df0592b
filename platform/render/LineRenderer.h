#pragma once
/// A line through points, its width and colour running from the start values at the first point to
/// the end values at the last (by length along the line).
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderable.h"

namespace hurtle {

class LineRenderer : public Renderable {
 public:
  // Designer fields.
  std::vector<Vec3> points;
  float startWidth = 1, endWidth = 1;  ///< world units
  Color startColor = Color::White(), endColor = Color::White();
  /// Points in world space; otherwise in the object's local space.
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(points.size()); }
  void SetPositionCount(int count) { points.resize(static_cast<std::size_t>(std::max(0, count))); }
  /// Ignored for an index out of range.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;

  void Draw(Painter& painter, const Affine2& worldToPixel) override;

 private:
  std::vector<float> lengths_;
};

}  // namespace hurtle
