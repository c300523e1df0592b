/*
 * Draws text as a single textured quad per label, shrinking the font until the text fits its
 * rectangle. DrawUi takes a size from FitPixelSize, which estimates with Lines, then checks the
 * rendered texture and shrinks further if needed. The result is kept in fit_ until the text, box,
 * wanted size or style changes. TextTexture supplies the textures through the painter's cache;
 * DrawAt and DrawCenteredAt use it directly, without fitting.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/Affine2.h"
#include "platform/render/Painter.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiRect.h"

namespace hurtle {

namespace {

std::uint64_t TextKey(const std::string& text, int pixelSize, int wrapWidth, int column, bool bold) {
  std::uint64_t key = std::hash<std::string>{}(text);
  // Each setting is shifted to its own bits: a wrap width below 2^20 cannot reach the pixel size
  // at bit 40. Anything else that changes the rendered glyphs must join the key, or a stale
  // texture would be drawn.
  key ^= (static_cast<std::uint64_t>(pixelSize) << 40) ^ (static_cast<std::uint64_t>(wrapWidth) << 20) ^
         (static_cast<std::uint64_t>(column) << 4) ^ (bold ? 8u : 0u) ^ 3u;
  return key;
}

// Glyphs are drawn white and tinted when drawn, except off-screen, where tinting every pixel costs
// more than keeping a copy drawn in the label's colour.
TextureInfo TextTexture(Painter& painter, const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                        bool bold, Color& tint) {
  std::uint64_t key = TextKey(text, pixelSize, wrapWidth, static_cast<int>(align), bold);
  Color glyphs = Color::White();
  if (painter.software() && tint.a >= 1.f) {
    glyphs = tint;
    // The colour is now in the glyphs, so the caller's tint becomes white; otherwise it would be
    // applied twice. The colour also has to enter the key, rounded to 0..255 per channel.
    // See-through text keeps white glyphs, since its alpha is applied when drawing.
    tint = Color::White();
    key ^= std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(glyphs.r * 255.f + 0.5f) << 16 |
                                      static_cast<std::uint64_t>(glyphs.g * 255.f + 0.5f) << 8 |
                                      static_cast<std::uint64_t>(glyphs.b * 255.f + 0.5f)) << 1;
  }
  return painter.Cached(key, [&]() -> SDL_Surface* {
    Font* font = Font::Get(pixelSize, bold);
    return font ? font->Render(text, wrapWidth, align, glyphs) : nullptr;
  });
}

// Lines the text takes at `width` pixels when it breaks between words (SDL_ttf's wrapping), and
// the widest word or, without wrapping, the widest line.
void Lines(const Font& font, const std::string& text, bool wrap, int width, int& lines, int& widest) {
  lines = 0;
  widest = 0;
  std::size_t start = 0;
  // The <= lets empty text and a trailing newline count as a line: "a\n" gives two. After the last
  // line start is size + 1, which ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    ++lines;
    int w = 0, h = 0;
    if (!wrap) {
      font.Measure(line, w, h);
      widest = std::max(widest, w);
    } else {
      int lineWidth = 0, space = 0;
      font.Measure(" ", space, h);
      std::size_t p = 0;
      while (p < line.size()) {
        const std::size_t q = std::min(line.find(' ', p), line.size());
        // Runs of spaces yield empty words, which are skipped, so a run counts as one space.
        if (q > p) {
          font.Measure(line.substr(p, q - p), w, h);
          widest = std::max(widest, w);
          // At width 100 with a space of 5, words of 40, 50 and 30 fill 95 and then need 130, so
          // the third starts line two. A word wider than the box still gets a line, and widest
          // reports it to the caller.
          if (lineWidth > 0 && lineWidth + space + w > width) {
            ++lines;
            lineWidth = w;
          } else {
            lineWidth += (lineWidth > 0 ? space : 0) + w;
          }
        }
        p = q + 1;
      }
    }
    start = end + 1;
  }
}

}  // namespace

// Returns the largest size tried that fits, starting from pixelSize and never below 1. A height of
// 0 or less sets no limit, and a single line is not shrunk for its height. If the twelve attempts
// run out, the last size is returned without another check.
int TextLabel::FitPixelSize(const std::string& text, int pixelSize, bool bold, bool wrap, int width, int height) {
  int size = std::max(1, pixelSize);
  if (text.empty() || width <= 0) return size;
  for (int attempt = 0; attempt < 12 && size > 1; ++attempt) {
    const Font* font = Font::Get(size, bold);
    if (!font) return size;
    int lines = 0, widest = 0;
    Lines(*font, text, wrap, width, lines, widest);
    const int tall = lines * font->lineHeight();
    const bool wide = widest > width, high = lines > 1 && height > 0 && tall > height;
    if (!wide && !high) return size;
    // Glyphs grow about linearly with the size: jump close to the answer, then check again.
    float ratio = 1;
    if (wide) ratio = std::min(ratio, static_cast<float>(width) / static_cast<float>(widest));
    // When text wraps, smaller glyphs lower the lines and also need fewer of them, so the height
    // falls roughly with the square of the size.
    if (high) ratio = std::min(ratio, std::sqrt(static_cast<float>(height) / static_cast<float>(tall)));
    // size - 1 guarantees progress, and 0.98 leaves a margin for rounding. At size 40, a widest
    // word of 250 in a width of 200 gives 40 * 0.8 * 0.98, so 31.
    size = std::max(1, std::min(size - 1, static_cast<int>(static_cast<float>(size) * ratio * 0.98f)));
  }
  return size;
}

void TextLabel::DrawAt(Painter& painter, const std::string& text, float x, float y, int pixelSize, Color color,
                       bool bold) {
  if (text.empty()) return;
  const TextureInfo tex = TextTexture(painter, text, pixelSize, 0, TextAlign::Left, bold, color);
  painter.DrawTexture(tex, x, y, static_cast<float>(tex.width), static_cast<float>(tex.height), color);
}

void TextLabel::DrawCenteredAt(Painter& painter, const std::string& text, float x, float y, int pixelSize, Color color,
                               bool bold, float scale) {
  if (text.empty()) return;
  const TextureInfo tex = TextTexture(painter, text, pixelSize, 0, TextAlign::Left, bold, color);
  // Scale stretches the drawn quad and not the font, so an animated scale reuses one cached
  // texture.
  const float w = static_cast<float>(tex.width) * scale, h = static_cast<float>(tex.height) * scale;
  painter.DrawTexture(tex, x - w / 2, y - h / 2, w, h, color);
}

void TextLabel::DrawUi(Painter& painter, const UiDrawContext& ctx) {
  const UiRect* r = rect();
  if (!r || text.empty()) return;
  const int wanted = std::max(1, static_cast<int>(std::lround(fontSize * ctx.canvasScale)));
  const Vec2 lo = r->rectMin(), hi = r->rectMax();
  // The alignment value counts three columns within three rows from the top: 5 is column 2, row 1,
  // so right and middle.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  const int boxWidth = std::max(1, static_cast<int>((hi.x - lo.x) * ctx.canvasScale));
  const int boxHeight = std::max(1, static_cast<int>((hi.y - lo.y) * ctx.canvasScale));
  const int wrapWidth = wrap ? boxWidth : 0;
  if (fit_.text != text || fit_.wanted != wanted || fit_.width != boxWidth || fit_.height != boxHeight ||
      fit_.wrap != wrap || fit_.bold != bold) {
    fit_ = {text, wanted, boxWidth, boxHeight, FitPixelSize(text, wanted, bold, wrap, boxWidth, boxHeight), wrap, bold};
  }
  Color c;
  TextureInfo tex;
  for (int attempt = 0;; ++attempt) {
    // Fetched again on each pass, because TextTexture may have turned c white.
    c = drawColor();
    tex = TextTexture(painter, text, fit_.pixelSize, wrapWidth, align, bold, c);
    if (!tex) return;
    // The estimate packs words nearly as SDL_ttf does; the drawn block has the last word.
    const Font* font = Font::Get(fit_.pixelSize, bold);
    // Taller than one and a half lines means more than one line; as in FitPixelSize, a single line
    // may exceed the box height.
    const bool multiLine = font && tex.height * 2 > font->lineHeight() * 3;
    const bool over = tex.width > boxWidth + 1 || (multiLine && tex.height > boxHeight + 1);
    if (!over || fit_.pixelSize <= 1 || attempt >= 8) break;
    // The reduced size is stored in fit_, so later frames start from it and do not repeat the
    // search. 40 becomes 36, then 33; at most eight steps are taken.
    fit_.pixelSize = std::max(1, fit_.pixelSize * 92 / 100);
  }
  drawnPixels_ = {static_cast<float>(tex.width), static_cast<float>(tex.height)};

  // The texture is made at screen resolution; in local units it is that size over the canvas scale.
  const float w = static_cast<float>(tex.width) / ctx.canvasScale, h = static_cast<float>(tex.height) / ctx.canvasScale;
  const float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x - w) * 0.5f : hi.x - w;
  // Local y points up, so the top row hangs from hi.y.
  const float y = row == 0 ? hi.y - h : row == 1 ? (lo.y + hi.y - h) * 0.5f : lo.y;
  const Affine2 m = LocalToPixel(ctx);
  painter.UseTexture(tex);
  // Texture v runs down, so v 0 goes with the quad's upper edge.
  const int i = painter.AddVertex(m.Apply({x, y + h}), c, {0, 0});
  painter.AddVertex(m.Apply({x + w, y + h}), c, {1, 0});
  painter.AddVertex(m.Apply({x + w, y}), c, {1, 1});
  painter.AddVertex(m.Apply({x, y}), c, {0, 1});
  painter.AddTriangle(i, i + 1, i + 2);
  painter.AddTriangle(i, i + 2, i + 3);
}

}  // namespace hurtle
