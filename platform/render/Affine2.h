#pragma once
/// A 2D affine map [a c tx; b d ty]: what the drawing code uses to go from an object's local space
/// to pixels in one multiply per point.
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace hurtle {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// This map after `r` (first r, then this).
  Affine2 operator*(const Affine2& r) const {
    return {a * r.a + c * r.b, b * r.a + d * r.b, a * r.c + c * r.d, b * r.c + d * r.d,
            a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
  }
  /// How much the map scales lengths (square root of the area factor).
  float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
  /// Local space of `t` to world space.
  static Affine2 Of(const Transform& t) {
    const Vec2 o = t.TransformPoint({0, 0});
    const Vec2 x = t.TransformPoint({1, 0}) - o, y = t.TransformPoint({0, 1}) - o;
    return {x.x, x.y, y.x, y.y, o.x, o.y};
  }
};

}  // namespace hurtle
