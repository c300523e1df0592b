#pragma once
/// The pictures that dress a ground mesh: repeating fill patterns for its body and strips for its
/// top edge, SVG pictures under assets/art/grounds/ (written by tools/content/art.py). Drawn in
/// grey (a fill's plain parts in MeshRenderer::kPatternBase, an edge's in white; darker for
/// shadows and the outline) so a renderer's colour tints them into each level's palette. Each is
/// rasterized once per run on first use and shared; painters upload it once like any picture.
#include <memory>
#include <string_view>

namespace hurtle {

class Sprite;

class MeshPatterns {
 public:
  /// Names: "Soil", "Stone", "Sand", "Snow". nullptr for "" or an unknown name.
  static std::shared_ptr<const Sprite> Fill(std::string_view name);
  /// A strip one repetition long: its bottom row lies kEdgeDepth below the surface, its top row
  /// kEdgeAbove above it. Names: "Grass", "Rock", "Sand", "Snow". nullptr for "" or an unknown name.
  static std::shared_ptr<const Sprite> Edge(std::string_view name);

  /// World size of one repetition of a fill, and of an edge strip along the surface.
  static constexpr float kFillTile = 3.f;
  static constexpr float kEdgeTile = 2.f;
  /// How far an edge strip reaches below and above the surface, in world units.
  static constexpr float kEdgeDepth = 0.6f;
  static constexpr float kEdgeAbove = 0.15f;
};

}  // namespace hurtle
