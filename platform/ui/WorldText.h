#pragma once
/// Text placed in the world (a floating "+5" over a body part): drawn with the world renderers, its
/// centre at the object's position, `size` world units high, upright whatever the camera does.
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Renderable.h"

namespace hurtle {

class WorldText : public Renderable {
 public:
  std::string text;
  Color color = Color::White();
  /// Height of a line in world units.
  float size = 0.5f;
  bool bold = true;
  /// A rim around the letters (clear: none), about a fourteenth of the line high; its alpha is
  /// multiplied by the text's, so it fades with it.
  Color outline = Color::Clear();

  void SetText(std::string value) { text = std::move(value); }
  void Draw(Painter& painter, const Affine2& worldToPixel) override;
  /// The pixel size the glyphs of a line `pixels` high are made at (never below it).
  static int GlyphSize(float pixels);
};

}  // namespace hurtle
