#pragma once
/// Holds a mesh and draws it: vertex colours × color, or a texture. Texture coordinates repeat:
/// a triangle whose uv crosses a whole number is cut there, so a picture tiles across the mesh.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderable.h"

namespace hurtle {

class Mesh;
class Sprite;

class MeshRenderer : public Renderable {
 public:
  // Designer fields.
  Color color = Color::White();
  std::shared_ptr<const Sprite> texture;

  /// Shared so that code building a mesh can keep editing it; nullptr draws nothing.
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

  void Draw(Painter& painter, const Affine2& worldToPixel) override;

 private:
  struct Corner {
    Vec2 pos, uv;
    Color color;
  };
  void EmitClipped(Painter& painter, const Affine2& m, const Corner (&tri)[3]);
  std::shared_ptr<Mesh> mesh_;
  std::vector<Corner> polyA_, polyB_;
};

}  // namespace hurtle
