#pragma once
/// Fills the outline of the polygon collider on its own object with a mesh, so that the solid area
/// bodies collide with is the area the player sees. Built once, before the first frame, and only
/// when _colorCollider is on; the mesh drawer's colour or texture is template data.
///
/// Dressed by two designer names: a fill pattern repeated over the area (tinted by the mesh
/// drawer's colour, unless the template gives it a texture of its own) and an edge style drawn as
/// a strip along every upward-facing side of the outline, on a child object "Edge" drawn just
/// above the area. Both are pictures made once per run (MeshPatterns); the collider is untouched.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class MeshRenderer;
class PolygonCollider;
class TypeRegistry;
}  // namespace hurtle

class PolygonMesh2D : public hurtle::Component {
 public:
  /// Designer: build and show the mesh.
  bool _colorCollider = false;
  /// Designer: z of every mesh vertex, in the object's local units.
  float _zPosition = -1;
  /// Designer: "", "Soil", "Stone", "Sand" or "Snow".
  std::string _fillPattern;
  /// Designer: "", "Grass", "Rock", "Sand" or "Snow".
  std::string _edgeStyle;
  /// Designer: the tint of the edge strip.
  hurtle::Color _edgeColor = hurtle::Color::White();
  /// Set by code: which path (outline) of the collider is filled.
  int pathIndex = 0;

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
  /// Builds the mesh now (once; OnStart does it otherwise). For pictures of a template copy that
  /// never runs a frame.
  void BuildMesh();

 private:
  void FirstColliderUpdate();
  /// Adds the edge strip along the top sides of `points` (the outline, in the object's space).
  void BuildEdge(const std::vector<hurtle::Vec2>& points);

  hurtle::Ref<hurtle::PolygonCollider> _collider;
  hurtle::Ref<hurtle::MeshRenderer> _meshRenderer;  // holds and draws the mesh
  bool built_ = false;
};
