#pragma once
/// Draws a picture in the world: a shape made from designer data (rectangle with rounded corners,
/// circle, capsule, polygon), or a PNG sprite. With a sprite and a shape other than Image, the
/// picture is stretched over the shape's bounding box. The final colour of each pixel is
/// picture × color × material "_Color" + material "_ExtColor" (see Material).
/// With an SVG picture (`art`), the picture is rasterized for the size it is drawn at and stands
/// in for the sprite; each size is rasterized once (see SvgPicture).
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderable.h"

namespace hurtle {

class Sprite;
class SvgPicture;
struct TextureInfo;

enum class SpriteShape { Rectangle, Circle, Capsule, Polygon, Image };

class SpriteRenderer : public Renderable {
 public:
  // Designer fields.
  SpriteShape shape = SpriteShape::Rectangle;
  /// Local units: rectangle and capsule size; a circle's diameter is size.x.
  Vec2 size{1, 1};
  /// Rectangle corners, local units (clamped to half the shorter side).
  float cornerRadius = 0;
  /// Polygon outline in local units, either winding; may be concave.
  std::vector<Vec2> points;
  std::shared_ptr<const Sprite> sprite;
  std::shared_ptr<const SvgPicture> art;
  Color color = Color::White();

  /// This renderer's own material (each renderer has its own instance).
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  Color extColor() const { return material_.extColor(); }
  void SetExtColor(Color c) { material_.SetExtColor(c); }

  void Draw(Painter& painter, const Affine2& worldToPixel) override;

 private:
  void RebuildOutline(int segments, const Sprite* pic);
  void Emit(Painter& painter, const Affine2& m, const TextureInfo& tex, Color vertexColor);
  void ArtTexture(Painter& painter, const Sprite& pic, TextureInfo& tex, Color& vertexColor, TextureInfo& overlay,
                  Color& overlayColor);
  Material material_;
  std::shared_ptr<const Sprite> artSprite_;  // `art` at the size last drawn
  Color lastMultiply_ = Color::White(), lastExt_ = Color::Clear();  // the tint of the last draw
  int steadyFrames_ = 0;  // draws since the tint last changed
  static constexpr int kSteadyFrames = 10;
  static constexpr float kMaxOverlay = 0.5f;
  std::vector<Vec2> outline_;
  std::vector<int> indices_;
  Vec2 boundsMin_, boundsMax_;
  // What the outline was built from, to rebuild only on change.
  SpriteShape builtShape_ = SpriteShape::Image;
  Vec2 builtSize_;
  float builtRadius_ = -1;
  int builtSegments_ = 0;
  const Sprite* builtSprite_ = nullptr;
  std::vector<Vec2> builtPoints_;
  std::vector<Vec2> scratch_;
};

}  // namespace hurtle
