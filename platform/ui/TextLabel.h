#pragma once
/// Text drawn in the element's rectangle: UTF-8, colour, size in reference pixels, one of nine
/// alignments, wrapped at the rectangle's width. The drawn text is cached as a texture, so a label
/// costs one textured quad per frame until its text, size or wrap width changes.
#include <string>

#include "platform/ui/Graphic.h"

namespace hurtle {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class TextLabel : public Graphic {
 public:
  // Designer fields.
  std::string text;
  float fontSize = 36;  ///< reference pixels
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  /// Wrap lines at the rectangle's width; otherwise only at line breaks.
  bool wrap = true;

  void SetText(std::string value) { text = std::move(value); }

  void DrawUi(Painter& painter, const UiDrawContext& ctx) override;

  /// Text outside any canvas, for the renderer's overlay: top-left corner at (x, y) in pixels with
  /// y down, `pixelSize` high. Cached like a label's text.
  static void DrawAt(Painter& painter, const std::string& text, float x, float y, int pixelSize, Color color,
                     bool bold = false);
  /// The same with the text's centre at (x, y).
  static void DrawCenteredAt(Painter& painter, const std::string& text, float x, float y, int pixelSize, Color color,
                             bool bold = false);
};

}  // namespace hurtle
