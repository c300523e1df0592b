#include "platform/render/SpriteRenderer.h"

#include <algorithm>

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
    // A polygon stretches its picture over the polygon's bounds, other shapes over their size.
    Vec2 box = size;
    if (shape == SpriteShape::Polygon && !points.empty()) {
      Vec2 lo = points[0], hi = points[0];
      for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      box = hi - lo;
    }
    const float scale = m.Scale();
    if (auto s = art->At(box.x * scale, box.y * scale)) artSprite_ = std::move(s);
  }
  const Sprite* pic = art && artSprite_ ? artSprite_.get() : sprite.get();
  const float extentPx = std::max(std::fabs(size.x), std::fabs(size.y)) * 0.5f * m.Scale();
  RebuildOutline(shape == SpriteShape::Circle || shape == SpriteShape::Capsule || cornerRadius > 0
                     ? shapes::SegmentsFor(extentPx)
                     : 0,
                 pic);
  if (indices_.empty()) return;

  Color vertexColor = material_.Apply(color);
  TextureInfo tex, overlay;
  Color overlayColor;
  if (pic && art) {
    ArtTexture(painter, *pic, tex, vertexColor, overlay, overlayColor);
    if (!tex) return;
  } else if (pic) {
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
  Emit(painter, m, tex, vertexColor);
  if (overlay) Emit(painter, m, overlay, overlayColor);
}

void SpriteRenderer::Emit(Painter& painter, const Affine2& m, const TextureInfo& tex, Color vertexColor) {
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

// A picture from vector art is tinted without a new copy in a frame whose tint differs from the
// last one (a hit fading, a flash): its colour multiplies the vertices, and an added colour is laid
// over the picture's silhouette (one copy per picture, kept while used). A tint that holds still for
// a few frames is baked into one cached copy, the cheaper draw off-screen.
void SpriteRenderer::ArtTexture(Painter& painter, const Sprite& pic, TextureInfo& tex, Color& vertexColor,
                                TextureInfo& overlay, Color& overlayColor) {
  const Color mc = material_.color();
  const Color multiply{color.r * mc.r, color.g * mc.g, color.b * mc.b, color.a * mc.a};
  const Color ext = material_.extColor();
  steadyFrames_ = multiply == lastMultiply_ && ext == lastExt_ ? steadyFrames_ + 1 : 0;
  const bool steady = steadyFrames_ >= kSteadyFrames;
  lastMultiply_ = multiply;
  lastExt_ = ext;
  const bool added = ext.r != 0 || ext.g != 0 || ext.b != 0;
  if (!added && (multiply == Color::White() || !painter.software() || !steady)) {
    tex = painter.TextureOf(pic);
    vertexColor = multiply;
  } else if (steady) {
    tex = painter.TintedTextureOf(pic, multiply, ext);
    vertexColor = Color::White();
  } else {
    // What is taken away darkens the vertices (exact on the brightest pixels), what is added is
    // laid over the silhouette.
    tex = painter.TextureOf(pic);
    vertexColor = {multiply.r * (1 + std::min(0.f, ext.r)), multiply.g * (1 + std::min(0.f, ext.g)),
                   multiply.b * (1 + std::min(0.f, ext.b)), multiply.a};
    // Laid over at most half opaque, so the outline and the face still show through a full tint.
    const float strength = std::max({ext.r, ext.g, ext.b});
    const float a = std::min(kMaxOverlay, strength);
    if (a > 0) {
      overlay = painter.TintedTextureOf(pic, {0, 0, 0, 1}, {1, 1, 1, 0});
      overlayColor = {std::max(0.f, ext.r) / strength, std::max(0.f, ext.g) / strength, std::max(0.f, ext.b) / strength,
                      a * multiply.a};
    }
  }
}

}  // namespace hurtle
