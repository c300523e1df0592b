/*
 * Keeps a mesh's bounds and checks its lists; bounds go stale when vertices are edited, until
 * RecalculateBounds runs.
 */
#include "platform/render/Mesh.h"

namespace hurtle {

void Mesh::Clear() {
  vertices.clear();
  colors.clear();
  uv.clear();
  triangles.clear();
  boundsMin_ = boundsMax_ = {};
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = {};
    return;
  }
  // Starting from a vertex rather than zero keeps the origin out of the bounds of a mesh that lies
  // away from it.
  boundsMin_ = boundsMax_ = vertices[0].xy();
  for (const Vec3& v : vertices) {
    boundsMin_ = {std::min(boundsMin_.x, v.x), std::min(boundsMin_.y, v.y)};
    boundsMax_ = {std::max(boundsMax_.x, v.x), std::max(boundsMax_.y, v.y)};
  }
}

bool Mesh::IsValid() const {
  // An empty mesh passes.
  if (triangles.size() % 3 != 0) return false;
  if (!colors.empty() && colors.size() != vertices.size()) return false;
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  for (int i : triangles)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
  return true;
}

}  // namespace hurtle
