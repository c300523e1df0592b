/*
 * Gives SDL a 32-bit surface in memory to draw into, in place of a window. Create hands out a
 * target only when both surface and renderer exist; on a failure part-way, the destructor frees
 * what was already made.
 */
#include "platform/render/OffscreenTarget.h"

#include <SDL.h>

namespace hurtle {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "an off-screen picture needs a positive size";
    return nullptr;
  }
  std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
  t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!t->surface_) {
    error = SDL_GetError();
    return nullptr;
  }
  t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
  if (!t->renderer_) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
  t->width_ = width;
  t->height_ = height;
  return t;
}

OffscreenTarget::~OffscreenTarget() {
  // The renderer goes first because it still refers to the surface it draws into.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::uint32_t OffscreenTarget::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  // Rotates ARGB left by one byte to get RGBA: 0xFF102030 becomes 0x102030FF.
  return (argb << 8) | (argb >> 24);
}

}  // namespace hurtle
