#include "platform/render/SpriteRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Affine2.h"
#include "platform/render/Painter.h"
#include "platform/render/Shapes.h"
#include "platform/render/Sprite.h"
#include "platform/render/SvgPicture.h"

namespace hurtle {

void SpriteRenderer::RebuildOutline(int segments, const Sprite* pic) {
  if (shape == builtShape_ && size == builtSize_ && cornerRadius == builtRadius_ && segments == builtSegments_ &&
      pic == builtSprite_ && (shape != SpriteShape::Polygon || points == builtPoints_))
    return;
  builtSprite_ = pic;
  builtShape_ = shape;
  builtSize_ = size;
  builtRadius_ = cornerRadius;
  builtSegments_ = segments;
  builtPoints_ = shape == SpriteShape::Polygon ? points : std::vector<Vec2>{};
  switch (shape) {
    case SpriteShape::Rectangle: shapes::RoundedRect(size, cornerRadius, segments, outline_); break;
    case SpriteShape::Circle: shapes::Circle(size.x * 0.5f, segments, outline_); break;
    case SpriteShape::Capsule: shapes::Capsule(size, segments, outline_); break;
    case SpriteShape::Polygon: outline_ = points; break;
    case SpriteShape::Image: {
      const Vec2 h = art ? size * 0.5f : pic ? pic->worldSize() * 0.5f : Vec2{};
      outline_ = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      break;
    }
  }
  if (shape == SpriteShape::Polygon)
    shapes::Triangulate(outline_, indices_);
  else
    shapes::Fan(static_cast<int>(outline_.size()), indices_);
  boundsMin_ = boundsMax_ = outline_.empty() ? Vec2{} : outline_[0];
  for (Vec2 p : outline_) {
    boundsMin_ = {std::min(boundsMin_.x, p.x), std::min(boundsMin_.y, p.y)};
    boundsMax_ = {std::max(boundsMax_.x, p.x), std::max(boundsMax_.y, p.y)};
  }
}

void SpriteRenderer::Draw(Painter& painter, const Affine2& worldToPixel) {
  if (shape == SpriteShape::Image && !sprite && !art) return;
  const Affine2 m = worldToPixel * Affine2::Of(transform());
  if (art) {
    const float scale = m.Scale();
    if (auto s = art->At(size.x * scale, size.y * scale)) artSprite_ = std::move(s);
  }
  const Sprite* pic = art && artSprite_ ? artSprite_.get() : sprite.get();
  const float extentPx = std::max(std::fabs(size.x), std::fabs(size.y)) * 0.5f * m.Scale();
  RebuildOutline(shape == SpriteShape::Circle || shape == SpriteShape::Capsule || cornerRadius > 0
                     ? shapes::SegmentsFor(extentPx)
                     : 0,
                 pic);
  if (indices_.empty()) return;

  Color vertexColor = material_.Apply(color);
  TextureInfo tex;
  if (pic) {
    // Off-screen, multiplying every pixel by a colour costs more than a cached tinted copy.
    if (material_.IsPlain() && (color == Color::White() || !painter.software())) {
      tex = painter.TextureOf(*pic);
    } else {
      // SDL can only multiply a texture by a colour; the added part is baked into a copy.
      const Color mc = material_.color();
      tex = painter.TintedTextureOf(*pic, {color.r * mc.r, color.g * mc.g, color.b * mc.b, color.a * mc.a},
                                    material_.extColor());
      vertexColor = Color::White();
    }
    if (!tex) return;
  }
  if (!tex && shape != SpriteShape::Polygon) {
    scratch_.clear();
    for (Vec2 p : outline_) scratch_.push_back(m.Apply(p));
    painter.FillConvex(scratch_, vertexColor);
    return;
  }
  painter.UseTexture(tex);
  const Vec2 span = boundsMax_ - boundsMin_;
  int first = -1;
  for (std::size_t i = 0; i < outline_.size(); ++i) {
    const Vec2 p = outline_[i];
    Vec2 uv;
    if (tex && span.x > 0 && span.y > 0) uv = {(p.x - boundsMin_.x) / span.x, 1.f - (p.y - boundsMin_.y) / span.y};
    const int idx = painter.AddVertex(m.Apply(p), vertexColor, uv);
    if (first < 0) first = idx;
  }
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
    painter.AddTriangle(first + indices_[i], first + indices_[i + 1], first + indices_[i + 2]);
}

}  // namespace hurtle
