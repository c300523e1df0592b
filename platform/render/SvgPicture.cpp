#include "platform/render/SvgPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/render/Sprite.h"

namespace hurtle {

namespace {
std::atomic<std::uint64_t> rasterized{0};

// Reads a whole SDL surface into RGBA bytes, rows from the top.
std::vector<std::uint8_t> RgbaOf(SDL_Surface* s) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(s->w) * s->h * 4);
  for (int y = 0; y < s->h; ++y)
    SDL_memcpy(pixels.data() + static_cast<std::size_t>(y) * s->w * 4,
               static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
               static_cast<std::size_t>(s->w) * 4);
  return pixels;
}

SDL_Surface* RasterizeText(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}
}  // namespace

int SvgPicture::BucketOf(float px) {
  if (!(px > kMinSide)) return kMinSide;
  if (px >= kMaxSide) return kMaxSide;
  int side = kMinSide;
  while (side < px) side *= 2;
  return side;
}

std::uint64_t SvgPicture::RasterizedCount() { return rasterized.load(); }

std::shared_ptr<const SvgPicture> SvgPicture::FromText(std::string name, std::string svg, std::string& error) {
  if (svg.size() > kMaxFileBytes) {
    error = fmt::format("picture {}: larger than {} bytes", name, kMaxFileBytes);
    return nullptr;
  }
  // SDL_image keeps what it parsed when a picture has no size (it does not free it), so text that
  // is plainly no sized SVG is refused before it gets there.
  const bool sized = svg.find("viewBox") != std::string::npos ||
                     (svg.find("width") != std::string::npos && svg.find("height") != std::string::npos);
  if (svg.find("<svg") == std::string::npos || !sized) {
    error = fmt::format("picture {}: not a readable SVG picture (no <svg> element with a size)", name);
    return nullptr;
  }
  // A small trial rasterization tells a readable picture and its proportions.
  SDL_Surface* probe = RasterizeText(svg, 64, 64);
  if (!probe || probe->w <= 0 || probe->h <= 0) {
    error = fmt::format("picture {}: not a readable SVG picture{}", name, probe ? "" : fmt::format(" ({})", IMG_GetError()));
    if (probe) SDL_FreeSurface(probe);
    return nullptr;
  }
  std::shared_ptr<SvgPicture> p(new SvgPicture());
  p->name_ = std::move(name);
  p->svg_ = std::move(svg);
  p->aspect_ = static_cast<float>(probe->w) / static_cast<float>(probe->h);
  SDL_FreeSurface(probe);
  return p;
}

std::shared_ptr<const SvgPicture> SvgPicture::Load(std::string_view name, std::string& error) {
  static std::mutex loadedMutex;
  static std::map<std::string, std::weak_ptr<const SvgPicture>, std::less<>> loaded;
  std::lock_guard lock(loadedMutex);
  if (auto it = loaded.find(name); it != loaded.end())
    if (auto p = it->second.lock()) return p;
  if (!Paths::IsSafeAssetName(name)) {
    error = fmt::format("picture name \"{}\" is not a path below assets/art", name);
    return nullptr;
  }
  const std::string file = Paths::AssetsDir() + "/art/" + std::string(name) + ".svg";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("picture {}: cannot read {}", name, file);
    return nullptr;
  }
  std::string svg;
  char chunk[8192];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    svg.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (svg.size() > kMaxFileBytes) {
      error = fmt::format("picture {}: {} is larger than {} bytes", name, file, kMaxFileBytes);
      return nullptr;
    }
  }
  auto p = FromText(std::string(name), std::move(svg), error);
  if (p) loaded[std::string(name)] = p;
  return p;
}

std::shared_ptr<const Sprite> SvgPicture::Rasterize(int width, int height) const {
  SDL_Surface* s = RasterizeText(svg_, width, height);
  if (!s) return nullptr;
  ++rasterized;
  auto sprite = Sprite::FromPixels(fmt::format("{}@{}x{}", name_, width, height), s->w, s->h, RgbaOf(s));
  SDL_FreeSurface(s);
  return sprite;
}

std::shared_ptr<const Sprite> SvgPicture::At(float widthPx, float heightPx) const {
  // Cover the asked box in the picture's own proportions, then round the longer side up.
  const float w = std::max(std::fabs(widthPx), std::fabs(heightPx) * aspect_);
  const int bw = BucketOf(aspect_ >= 1 ? w : w / aspect_);
  const int width = aspect_ >= 1 ? bw : std::max(1, static_cast<int>(std::lround(bw * aspect_)));
  const int height = aspect_ >= 1 ? std::max(1, static_cast<int>(std::lround(bw / aspect_))) : bw;
  std::lock_guard lock(mutex_);
  auto& slot = sizes_[{width, height}];
  if (!slot) slot = Rasterize(width, height);
  return slot;
}

}  // namespace hurtle
