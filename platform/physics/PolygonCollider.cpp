/*
 * Holds the outlines of a collider together with the convex pieces cut from them, and supplies the
 * pieces as its shapes. SetPath edits a copy of the outlines and passes it to SetPaths, which
 * splits everything into a local list and replaces paths_ and pieces_ together only if each
 * outline could be split. A refused edit therefore leaves the old collider as it was.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/internal/ShapeList.h"

namespace hurtle {

PolygonCollider::PolygonCollider() {
  paths_ = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
  // A square is already convex, so it serves as its own single piece.
  pieces_ = paths_;
}

const std::vector<Vec2>& PolygonCollider::GetPath(std::size_t i) const {
  static const std::vector<Vec2> none;
  return i < paths_.size() ? paths_[i] : none;
}

bool PolygonCollider::Split(const std::vector<std::vector<Vec2>>& paths, std::vector<std::vector<Vec2>>& pieces) const {
  pieces.clear();
  std::vector<std::vector<Vec2>> part;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::string why;
    if (!ConvexDecomposition::Decompose(paths[i], part, &why)) {
      Log::Error("PolygonCollider on {}: path {} is not a simple outline: {}; ignored", object().Path(), i, why);
      return false;
    }
    pieces.insert(pieces.end(), part.begin(), part.end());
  }
  return true;
}

bool PolygonCollider::SetPath(std::size_t i, std::vector<Vec2> points) {
  if (i > paths_.size()) {
    Log::Error("PolygonCollider on {}: path {} does not exist (it has {}); ignored", object().Path(), i, paths_.size());
    return false;
  }
  std::vector<std::vector<Vec2>> paths = paths_;
  // With two paths, index 2 appends a third; index 3 was refused above.
  if (i == paths.size()) paths.push_back(std::move(points));
  else paths[i] = std::move(points);
  return SetPaths(std::move(paths));
}

bool PolygonCollider::SetPaths(std::vector<std::vector<Vec2>> paths) {
  std::vector<std::vector<Vec2>> pieces;
  if (!Split(paths, pieces)) return false;
  paths_ = std::move(paths);
  pieces_ = std::move(pieces);
  // BuildShapes reads pieces_, so the new pieces are stored before the change is announced.
  ShapeChanged();
  return true;
}

void PolygonCollider::BuildShapes(ShapeList& out) const {
  for (const auto& piece : pieces_) out.AddConvex(piece);
}

}  // namespace hurtle
