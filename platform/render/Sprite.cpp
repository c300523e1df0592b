/*
 * Turns PNG files or raw RGBA bytes into shared, immutable pictures. A load first looks for a
 * living copy under the same name, then checks the name and the file, decodes, converts to RGBA
 * and hands the packed rows to the same factory that serves pictures made in code.
 */
#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <fmt/format.h>

#include <map>

#include "platform/core/Paths.h"
#include "platform/render/PngFile.h"

namespace hurtle {

namespace {
// Counts from 1, so the default uid of 0 never belongs to a finished sprite.
std::uint64_t NextUid() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}
}  // namespace

std::shared_ptr<const Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                                 std::vector<std::uint8_t> rgba, float pixelsPerUnit) {
  // A 2 × 3 picture needs exactly 24 bytes; the cast widens the product before it can overflow
  // int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4 || pixelsPerUnit <= 0)
    return nullptr;
  std::shared_ptr<Sprite> s(new Sprite());
  s->name_ = std::move(name);
  s->width_ = width;
  s->height_ = height;
  s->pixelsPerUnit_ = pixelsPerUnit;
  s->pixels_ = std::move(rgba);
  s->uid_ = NextUid();
  return s;
}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view name, std::string& error) {
  // Weak entries let unused pictures be freed; a later load then decodes again under a new uid.
  // Failed loads are not remembered.
  static std::map<std::string, std::weak_ptr<const Sprite>, std::less<>> loaded;
  if (auto it = loaded.find(name); it != loaded.end())
    if (auto s = it->second.lock()) return s;
  if (!Paths::IsSafeAssetName(name)) {
    error = fmt::format("sprite name \"{}\" is not a path below assets/sprites", name);
    return nullptr;
  }
  const std::string file = Paths::AssetsDir() + "/sprites/" + std::string(name) + ".png";
  if (!PngFile::CheckBeforeDecoding(file, error)) {
    error = fmt::format("sprite {}: {}", name, error);
    return nullptr;
  }
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) {
    error = fmt::format("sprite {}: cannot read {}: {}", name, file, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) {
    error = fmt::format("sprite {}: {}", name, SDL_GetError());
    return nullptr;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Copied row by row because the surface's pitch may exceed width × 4, while the sprite's rows
  // are packed.
  for (int y = 0; y < rgba->h; ++y)
    SDL_memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w * 4,
               static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
               static_cast<std::size_t>(rgba->w) * 4);
  auto s = FromPixels(std::string(name), rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  loaded[std::string(name)] = s;
  return s;
}

}  // namespace hurtle
