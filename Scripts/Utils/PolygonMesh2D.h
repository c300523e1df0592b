#pragma once
/// Fills the outline of the polygon collider on its own object with a mesh, so that the solid area
/// bodies collide with is the area the player sees. Built once, before the first frame, and only
/// when _colorCollider is on; the mesh drawer's colour or texture is template data.
#include "platform/core/Component.h"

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
  /// Set by code: which path (outline) of the collider is filled.
  int pathIndex = 0;

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
  /// Builds the mesh now (once; OnStart does it otherwise). For pictures of a template copy that
  /// never runs a frame.
  void BuildMesh();

 private:
  void FirstColliderUpdate();

  hurtle::Ref<hurtle::PolygonCollider> _collider;
  hurtle::Ref<hurtle::MeshRenderer> _meshRenderer;  // holds and draws the mesh
  bool built_ = false;
};
