/*
 * Describes a capsule to Collider as up to three overlapping shapes that together fill the given
 * size; changing size or direction rebuilds attached fixtures.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/ShapeList.h"

namespace hurtle {

void CapsuleCollider::SetSize(Vec2 size) {
  if (!size.IsFinite()) {
    Log::Error("CapsuleCollider on {}: size is not finite; ignored", object().Path());
    return;
  }
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider::BuildShapes(ShapeList& out) const {
  // Box2D 2.4 has no capsule: a box between two circles.
  const bool vertical = direction_ == CapsuleDirection::Vertical;
  const float across = vertical ? size_.x : size_.y, along = vertical ? size_.y : size_.x;
  // The default 0.5 × 1 vertical capsule gives r = 0.25 and straight = 0.5: a 0.5 × 0.5 box with
  // circles at y = ±0.25, so the ends reach ±0.5.
  const float r = across * 0.5f, straight = along - across;
  if (straight <= 0.f) {
    out.AddCircle({0, 0}, r);
    return;
  }
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  out.AddBox({0, 0}, vertical ? Vec2{across, straight} : Vec2{straight, across});
  out.AddCircle(axis * (straight * 0.5f), r);
  out.AddCircle(axis * (-straight * 0.5f), r);
}

}  // namespace hurtle
