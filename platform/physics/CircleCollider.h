#pragma once
/// A circle centred on the object (plus offset). Under non-uniform scale it keeps its shape and
/// takes the larger scale.
#include "platform/physics/Collider.h"

namespace hurtle {

class CircleCollider final : public Collider {
 public:
  /// Local units (default 0.5).
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(ShapeList& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace hurtle
