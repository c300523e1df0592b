/*
 * Opens DejaVu faces through SDL_ttf and renders or measures text with them. Get starts the
 * library on first need and keeps one face per clamped size and weight until the program ends, so
 * callers share the returned pointers and must not delete them.
 */
#include "platform/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace hurtle {

std::string Font::FilePath(bool bold) {
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  const std::string own = Paths::AssetsDir() + "/fonts/" + file;
  // With an error code the check does not throw; a failed check falls through to the system path,
  // which is returned unchecked.
  std::error_code ec;
  if (std::filesystem::exists(own, ec)) return own;
  return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

namespace {
// Open faces for the whole run; closed, and SDL_ttf shut down, when the program ends.
struct OpenFonts {
  std::map<std::pair<int, bool>, std::unique_ptr<Font>> faces;
  ~OpenFonts() {
    // Faces must be closed while SDL_ttf is still running, so the map is emptied before TTF_Quit.
    faces.clear();
    if (TTF_WasInit()) TTF_Quit();
  }
};
}  // namespace

Font* Font::Get(int pixelSize, bool bold) {
  static OpenFonts open;
  auto& fonts = open.faces;
  // Clamped before the key is made, so sizes 600 and 512 share one face.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
  if (!TTF_WasInit() && TTF_Init() != 0) {
    LogOnce("ttf-init", LogLevel::Error, fmt::format("text cannot be drawn: {}", TTF_GetError()));
    return nullptr;
  }
  const std::string path = FilePath(bold);
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
  // A failure is not stored, so the next call tries to open the file again.
  if (!f) {
    LogOnce("ttf-open", LogLevel::Error, fmt::format("text cannot be drawn: {}: {}", path, TTF_GetError()));
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  auto& slot = fonts[key];
  slot.reset(new Font(f));
  return slot.get();
}

Font::~Font() { TTF_CloseFont(font_); }

SDL_Surface* Font::Render(const std::string& text, int wrapWidth, TextAlign align, Color color) const {
  if (text.empty()) return nullptr;
  // The alignment is a setting of the shared face, so it is set again for each text.
  TTF_SetFontWrappedAlign(font_, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                              : TTF_WRAPPED_ALIGN_RIGHT);
  // Adding 0.5 rounds to the nearest value: 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<Uint8>(math::Clamp01(v) * 255.f + 0.5f); };
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{byte(color.r), byte(color.g), byte(color.b), 255},
                                                  static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!s) LogOnce("ttf-render", LogLevel::Warning, fmt::format("text could not be drawn: {}", TTF_GetError()));
  return s;
}

void Font::Measure(const std::string& text, int& width, int& height) const {
  width = height = 0;
  TTF_SizeUTF8(font_, text.c_str(), &width, &height);
}

int Font::lineHeight() const { return TTF_FontLineSkip(font_); }

}  // namespace hurtle
