#include "Scripts/Utils/PolygonMesh2D.h"

#include <vector>

#include "Scripts/Utils/Triangulator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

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

  if (MeshRenderer* renderer = _meshRenderer.get()) renderer->SetMesh(std::move(mesh));
}

void PolygonMesh2D::Register(TypeRegistry& r) {
  r.Register<PolygonMesh2D>("PolygonMesh2D")
      .Field("_colorCollider", &PolygonMesh2D::_colorCollider)
      .Field("_zPosition", &PolygonMesh2D::_zPosition);
}
