/*
 * Draws each segment as its own quad, with width and colour taken from how far along the line its
 * ends lie. Points go to world space first and are widened there, so an object's scale stretches
 * the line but not its width.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/Affine2.h"
#include "platform/render/Painter.h"

namespace hurtle {

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) points[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points[static_cast<std::size_t>(index)] : Vec3{};
}

void LineRenderer::Draw(Painter& painter, const Affine2& worldToPixel) {
  if (points.size() < 2) return;
  const Affine2 toWorld = useWorldSpace ? Affine2{} : Affine2::Of(transform());
  // Running length up to each point: points at 0, 3 and 10 give fractions 0, 0.3 and 1, so a width
  // from 1 to 2 is 1.3 at the second.
  lengths_.assign(points.size(), 0.f);
  for (std::size_t i = 1; i < points.size(); ++i)
    lengths_[i] = lengths_[i - 1] + Vec2::Distance(toWorld.Apply(points[i - 1].xy()), toWorld.Apply(points[i].xy()));
  const float total = lengths_.back();
  painter.UseTexture(nullptr);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec2 a = toWorld.Apply(points[i - 1].xy()), b = toWorld.Apply(points[i].xy());
    const Vec2 dir = (b - a).Normalized();
    // Coinciding points have no direction to widen across.
    if (dir == Vec2{}) continue;
    const Vec2 n{-dir.y, dir.x};
    const float ta = total > 0 ? lengths_[i - 1] / total : 0.f, tb = total > 0 ? lengths_[i] / total : 1.f;
    const float wa = math::LerpUnclamped(startWidth, endWidth, ta) * 0.5f;
    const float wb = math::LerpUnclamped(startWidth, endWidth, tb) * 0.5f;
    const Color ca = Color::Lerp(startColor, endColor, ta), cb = Color::Lerp(startColor, endColor, tb);
    // The triangles below count on the four vertices having consecutive indices, running around
    // the quad.
    const int v = painter.AddVertex(worldToPixel.Apply(a + n * wa), ca);
    painter.AddVertex(worldToPixel.Apply(a - n * wa), ca);
    painter.AddVertex(worldToPixel.Apply(b - n * wb), cb);
    painter.AddVertex(worldToPixel.Apply(b + n * wb), cb);
    painter.AddTriangle(v, v + 1, v + 2);
    painter.AddTriangle(v, v + 2, v + 3);
  }
}

}  // namespace hurtle
