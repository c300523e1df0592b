#pragma once
/// A rectangle centred on the object (plus offset), in the object's local units.
#include "platform/physics/Collider.h"

namespace hurtle {

class BoxCollider final : public Collider {
 public:
  /// Width and height in local units (default 1 × 1); negative values count as their size.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  void BuildShapes(ShapeList& out) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace hurtle
