#include "platform/ui/WorldText.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Affine2.h"
#include "platform/ui/TextLabel.h"

namespace hurtle {

void WorldText::Draw(Painter& painter, const Affine2& worldToPixel) {
  if (text.empty() || color.a <= 0) return;
  Vec2 at = worldToPixel.Apply(transform().position().xy());
  float pixelsPerUnit = std::sqrt(worldToPixel.c * worldToPixel.c + worldToPixel.d * worldToPixel.d);
  int pixelSize = static_cast<int>(std::lround(size * pixelsPerUnit));
  if (pixelSize < 4) return;  // too small to read; also keeps the glyph cache small
  if (outline.a > 0) {
    const Color rim{outline.r, outline.g, outline.b, outline.a * color.a};
    const float w = std::max(1.f, pixelSize / 14.f);
    static constexpr float kRound[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const auto& d : kRound) TextLabel::DrawCenteredAt(painter, text, at.x + d[0] * w, at.y + d[1] * w, pixelSize, rim, bold);
  }
  TextLabel::DrawCenteredAt(painter, text, at.x, at.y, pixelSize, color, bold);
}

}  // namespace hurtle
