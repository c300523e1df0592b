/*
 * Checks and stores the points of an open line, then has the base class rebuild the shape from
 * them.
 */
#include "platform/physics/EdgeCollider.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/ShapeList.h"

namespace hurtle {

bool EdgeCollider::SetPoints(std::vector<Vec2> points) {
  // True for an empty list as well; the size test rejects that one.
  bool finite = std::all_of(points.begin(), points.end(), [](Vec2 p) { return p.IsFinite(); });
  if (points.size() < 2 || !finite) {
    Log::Error("EdgeCollider on {}: needs at least two finite points; ignored", object().Path());
    return false;
  }
  points_ = std::move(points);
  ShapeChanged();
  return true;
}

void EdgeCollider::BuildShapes(ShapeList& out) const { out.AddChain(points_, false); }

}  // namespace hurtle
