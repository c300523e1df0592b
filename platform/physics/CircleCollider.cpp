/*
 * Describes a circle to Collider as one shape around the local origin; a negative radius loses its
 * sign, and a valid change rebuilds attached fixtures.
 */
#include "platform/physics/CircleCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/ShapeList.h"

namespace hurtle {

void CircleCollider::SetRadius(float radius) {
  if (!std::isfinite(radius)) {
    Log::Error("CircleCollider on {}: radius is not finite; ignored", object().Path());
    return;
  }
  radius_ = std::fabs(radius);
  ShapeChanged();
}

void CircleCollider::BuildShapes(ShapeList& out) const { out.AddCircle({0, 0}, radius_); }

}  // namespace hurtle
