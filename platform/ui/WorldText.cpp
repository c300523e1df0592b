#include "platform/ui/WorldText.h"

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
  TextLabel::DrawCenteredAt(painter, text, at.x, at.y, pixelSize, color, bold);
}

}  // namespace hurtle
