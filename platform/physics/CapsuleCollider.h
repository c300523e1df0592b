#pragma once
/// A rectangle with round ends, centred on the object (plus offset): `size` is the whole extent,
/// the ends are half circles across the shorter side. A capsule no longer than it is wide is a circle.
#include "platform/physics/Collider.h"

namespace hurtle {

enum class CapsuleDirection { Vertical = 0, Horizontal = 1 };

class CapsuleCollider final : public Collider {
 public:
  /// Local units (default 0.5 × 1).
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  /// Which axis the round ends sit on (default Vertical: top and bottom).
  CapsuleDirection direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

 protected:
  void BuildShapes(ShapeList& out) const override;

 private:
  Vec2 size_{0.5f, 1.f};
  CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace hurtle
