/*
 * Describes a rectangle to Collider as a single box around the local origin; a valid new size is
 * stored and rebuilds the fixtures if attached.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/ShapeList.h"

namespace hurtle {

void BoxCollider::SetSize(Vec2 size) {
  if (!size.IsFinite()) {
    Log::Error("BoxCollider on {}: size is not finite; ignored", object().Path());
    return;
  }
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  ShapeChanged();
}

void BoxCollider::BuildShapes(ShapeList& out) const { out.AddBox({0, 0}, size_); }

}  // namespace hurtle
