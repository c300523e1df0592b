#pragma once
/// The interface font, DejaVu Sans (regular and bold), opened once per pixel size with SDL_ttf.
/// Text is UTF-8, so Russian and other scripts that DejaVu covers render.
#include <string>

#include "platform/core/Math.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace hurtle {

enum class TextAlign { Left, Center, Right };

class Font {
 public:
  /// The face at `pixelSize` (clamped to 1..512); nullptr when the font file or SDL_ttf is not
  /// available (logged once).
  static Font* Get(int pixelSize, bool bold = false);
  /// Where the font is read from: assets/fonts/DejaVuSans[-Bold].ttf, else the system copy.
  static std::string FilePath(bool bold);

  /// Text in `color` (alpha ignored) on transparent pixels; lines wrap at `wrapWidth` pixels (0: only at line breaks)
  /// and are aligned within the block. The caller owns the surface; nullptr for empty text.
  SDL_Surface* Render(const std::string& text, int wrapWidth, TextAlign align, Color color = Color::White()) const;
  /// Width and height in pixels of one line.
  void Measure(const std::string& text, int& width, int& height) const;
  int lineHeight() const;

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  explicit Font(TTF_Font* font) : font_(font) {}
  TTF_Font* font_;
};

}  // namespace hurtle
