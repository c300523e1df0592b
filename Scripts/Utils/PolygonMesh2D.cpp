#include "Scripts/Utils/PolygonMesh2D.h"

#include <cmath>
#include <vector>

#include "Scripts/Utils/Triangulator.h"
#include "Scripts/Utils/Undrawn.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPatterns.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

using namespace hurtle;

void PolygonMesh2D::OnStart() { BuildMesh(); }

void PolygonMesh2D::BuildMesh() {
  if (!_colorCollider || built_) return;
  built_ = true;
  _collider = GetComponent<PolygonCollider>();
  // The mesh drawer belongs with the component; a template that left it out still shows its area.
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = object().AddComponent<MeshRenderer>();
  _meshRenderer = renderer;
  FirstColliderUpdate();
}

void PolygonMesh2D::FirstColliderUpdate() {
  PolygonCollider* collider = _collider.get();
  if (!collider) {
    Log::Warning("PolygonMesh2D on {} has no PolygonCollider to fill", object().Path());
    return;
  }
  if (pathIndex < 0 || static_cast<std::size_t>(pathIndex) >= collider->pathCount()) {
    Log::Warning("PolygonMesh2D on {}: the collider has no path {}", object().Path(), pathIndex);
    return;
  }

  // The collider's shape is shifted by its offset; the mesh follows, so both cover the same area.
  std::vector<Vec2> points = collider->GetPath(static_cast<std::size_t>(pathIndex));
  for (Vec2& p : points) p += collider->offset();

  auto mesh = std::make_shared<Mesh>();
  mesh->vertices.reserve(points.size());
  for (Vec2 p : points) mesh->vertices.emplace_back(p, _zPosition);
  mesh->triangles = Triangulator(points).Triangulate();
  mesh->RecalculateBounds();

  // Divided by the bounds' size, not shifted to their corner: a texture repeats from the object's
  // origin, so neighbouring pieces of ground line up. A flat outline gets 0 rather than infinity.
  const Vec2 e = mesh->extents();
  mesh->uv.reserve(points.size());
  for (Vec2 p : points) mesh->uv.emplace_back(e.x > 0 ? p.x / (2 * e.x) : 0.f, e.y > 0 ? p.y / (2 * e.y) : 0.f);

  if (MeshRenderer* renderer = _meshRenderer.get()) {
    renderer->SetMesh(std::move(mesh));
    if (!renderer->texture && !_fillPattern.empty() && !Undrawn::game) {
      renderer->texture = MeshPatterns::Fill(_fillPattern);
      if (!renderer->texture) Log::Warning("PolygonMesh2D on {}: no fill pattern \"{}\"", object().Path(), _fillPattern);
      renderer->tileSize = {MeshPatterns::kFillTile, MeshPatterns::kFillTile};
    }
  }
  if (!_edgeStyle.empty()) BuildEdge(points);
}

void PolygonMesh2D::BuildEdge(const std::vector<Vec2>& points) {
  // A game that is never drawn builds the strip without painting its picture.
  std::shared_ptr<const Sprite> picture = Undrawn::game ? nullptr : MeshPatterns::Edge(_edgeStyle);
  if (!picture && !Undrawn::game) {
    Log::Warning("PolygonMesh2D on {}: no edge style \"{}\"", object().Path(), _edgeStyle);
    return;
  }
  const std::size_t n = points.size();
  if (n < 3) return;
  // The outward side of a side from a to b: to its right when the outline runs counterclockwise.
  float area = 0;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) area += points[j].x * points[i].y - points[i].x * points[j].y;
  const float outward = area > 0 ? 1.f : -1.f;
  auto facesUp = [&](std::size_t i) {
    const Vec2 a = points[i], b = points[(i + 1) % n];
    const Vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1e-4f && -d.x * outward / len > 0.6f;  // the outward normal's y: slopes up to 53°
  };
  std::size_t start = 0;
  while (start < n && facesUp(start)) ++start;
  if (start == n) return;  // no side that faces down: not a ground outline

  auto mesh = std::make_shared<Mesh>();
  const float depth = MeshPatterns::kEdgeDepth, above = MeshPatterns::kEdgeAbove;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t first = (start + k) % n;
    if (!facesUp(first)) continue;
    // A run of upward sides from `first`: one strip, its picture running along the surface.
    std::size_t count = 0;
    while (count < n && facesUp((first + count) % n)) ++count;
    float u = points[first].x / MeshPatterns::kEdgeTile;
    for (std::size_t j = 0; j <= count; ++j) {
      const Vec2 p = points[(first + j) % n];
      if (j > 0) {
        const Vec2 d = p - points[(first + j - 1) % n];
        u += std::sqrt(d.x * d.x + d.y * d.y) / MeshPatterns::kEdgeTile * (outward > 0 ? -1.f : 1.f);
      }
      const int base = static_cast<int>(mesh->vertices.size());
      mesh->vertices.emplace_back(p.x, p.y - depth, _zPosition);
      mesh->vertices.emplace_back(p.x, p.y + above, _zPosition);
      mesh->uv.emplace_back(u, 0.f);
      mesh->uv.emplace_back(u, 1.f);
      if (j > 0) mesh->triangles.insert(mesh->triangles.end(), {base - 2, base, base + 1, base - 2, base + 1, base - 1});
    }
    k += count;
  }
  mesh->RecalculateBounds();

  SceneObject* edge = object().scene().CreateObject("Edge", &object());
  edge->SetLayer(object().layer());
  auto* renderer = edge->AddComponent<MeshRenderer>();
  renderer->texture = std::move(picture);
  renderer->color = _edgeColor;
  if (MeshRenderer* fill = _meshRenderer.get()) renderer->sortingOrder = fill->sortingOrder + 1;
  renderer->SetMesh(std::move(mesh));
}

void PolygonMesh2D::Register(TypeRegistry& r) {
  r.Register<PolygonMesh2D>("PolygonMesh2D")
      .Field("_colorCollider", &PolygonMesh2D::_colorCollider)
      .Field("_zPosition", &PolygonMesh2D::_zPosition)
      .Field("_fillPattern", &PolygonMesh2D::_fillPattern)
      .Field("_edgeStyle", &PolygonMesh2D::_edgeStyle)
      .Field("_edgeColor", &PolygonMesh2D::_edgeColor);
}
