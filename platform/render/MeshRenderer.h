#pragma once
/// Holds a mesh and draws it: vertex colours × color, or a texture. Texture coordinates repeat:
/// a triangle whose uv crosses a whole number is cut there, so a picture tiles across the mesh.
/// The cut pieces are worked out on the first textured draw and kept; code that edits the mesh in
/// place afterwards calls MeshChanged().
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
  /// When both are above 0, the texture repeats every tileSize world units of the object's local
  /// space (from its origin) instead of following the mesh's uv: a pattern keeps its size on
  /// every mesh, and neighbouring meshes line up.
  Vec2 tileSize;

  /// Shared so that code building a mesh can keep editing it; nullptr draws nothing.
  void SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    MeshChanged();
  }
  void MeshChanged() {
    pieces_.clear();
    piecesBuilt_ = false;
  }
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

  void Draw(Painter& painter, const Affine2& worldToPixel) override;

 private:
  struct Corner {
    Vec2 pos, uv;
    Color color;
  };
  /// The grey that a repeated pattern's plain parts are drawn in (MeshPatterns).
  static constexpr float kPatternBase = 0.94f;
  void DrawFlat(Painter& painter, const Affine2& m, float shade);
  /// Cuts a triangle along the whole numbers of its uv into pieces whose uv lies in [0, 1].
  void CutIntoTiles(const Corner (&tri)[3]);
  std::shared_ptr<Mesh> mesh_;
  std::vector<Corner> polyA_, polyB_;
  /// Triangles (three corners each) cut to the texture's repetitions, uv in picture coordinates.
  std::vector<Corner> pieces_;
  Vec2 piecesTile_;
  bool piecesBuilt_ = false;
};

}  // namespace hurtle
