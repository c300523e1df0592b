#pragma once
/// Text drawn in the element's rectangle: UTF-8, colour, size in reference pixels, one of nine
/// alignments, wrapped at the rectangle's width. The drawn text is cached as a texture, so a label
/// costs one textured quad per frame until its text, size or wrap width changes.
///
/// Text that does not fit is drawn smaller rather than broken or spilled: the font shrinks until
/// every word (with wrap off: every line) fits the rectangle's width and, when the text takes
/// more than one line, the lines fit its height. A number is never split across lines.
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

  /// Size in screen pixels of the text as last drawn (zero before), and the font's pixel size then.
  Vec2 drawnPixels() const { return drawnPixels_; }
  int drawnFontPixels() const { return fit_.pixelSize; }
  /// The largest pixel size up to `pixelSize` at which `text` fits `width` × `height` pixels as
  /// described above (`wrap`: lines may break between words).
  static int FitPixelSize(const std::string& text, int pixelSize, bool bold, bool wrap, int width, int height);

  /// Text outside any canvas, for the renderer's overlay: top-left corner at (x, y) in pixels with
  /// y down, `pixelSize` high. Cached like a label's text.
  static void DrawAt(Painter& painter, const std::string& text, float x, float y, int pixelSize, Color color,
                     bool bold = false);
  /// The same with the text's centre at (x, y), made `pixelSize` high and drawn `scale` times that.
  static void DrawCenteredAt(Painter& painter, const std::string& text, float x, float y, int pixelSize, Color color,
                             bool bold = false, float scale = 1);

 private:
  struct Fit {
    std::string text;
    int wanted = 0, width = 0, height = 0, pixelSize = 0;
    bool wrap = false, bold = false;
  } fit_;
  Vec2 drawnPixels_;
};

}  // namespace hurtle
