#include "platform/ui/WorldText.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Affine2.h"
#include "platform/ui/TextLabel.h"

namespace hurtle {

int WorldText::GlyphSize(float pixels) {
  // Small text is made at its own size, where a scaled copy would blur; above that, at the next
  // rung of a ladder of whole sizes about 9 % apart, and drawn scaled down to the exact size.
  constexpr int kExactUpTo = 16;
  if (pixels <= kExactUpTo) return std::max(1, static_cast<int>(std::lround(pixels)));
  int rung = kExactUpTo;
  for (int k = 1; rung < pixels; ++k) rung = static_cast<int>(std::ceil(kExactUpTo * std::exp2(k / 8.f) - 1e-3f));
  return rung;
}

void WorldText::Draw(Painter& painter, const Affine2& worldToPixel) {
  if (text.empty() || color.a <= 0) return;
  Vec2 at = worldToPixel.Apply(transform().position().xy());
  float pixelsPerUnit = std::sqrt(worldToPixel.c * worldToPixel.c + worldToPixel.d * worldToPixel.d);
  const float pixels = size * pixelsPerUnit;
  if (std::lround(pixels) < 4) return;  // too small to read; also keeps the glyph cache small
  // A label that grows, shrinks or is zoomed makes a handful of textures, shared by every label of
  // the same text, instead of one a frame.
  const int made = GlyphSize(pixels);
  const float scale = pixels / static_cast<float>(made);
  if (outline.a > 0) {
    const Color rim{outline.r, outline.g, outline.b, outline.a * color.a};
    const float w = std::max(1.f, pixels / 14.f);
    static constexpr float kRound[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const auto& d : kRound)
      TextLabel::DrawCenteredAt(painter, text, at.x + d[0] * w, at.y + d[1] * w, made, rim, bold, scale);
  }
  TextLabel::DrawCenteredAt(painter, text, at.x, at.y, made, color, bold, scale);
}

}  // namespace hurtle
