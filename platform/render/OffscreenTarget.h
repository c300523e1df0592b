#pragma once
/// An off-screen picture drawn by SDL's software renderer. It needs no display and no video
/// subsystem, so headless runs, tests and screenshots of the driver use it.
#include <memory>

#include "platform/render/RenderTarget.h"

struct SDL_Surface;

namespace hurtle {

class OffscreenTarget : public RenderTarget {
 public:
  /// Null (with `error` set) when the picture or its renderer cannot be made.
  static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string& error);
  ~OffscreenTarget() override;

  SDL_Renderer* sdl() const override { return renderer_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  SDL_Surface* surface() const override { return surface_; }
  /// RGBA of one pixel (x right, y down from the top-left corner), for tests.
  std::uint32_t PixelAt(int x, int y) const;

 private:
  OffscreenTarget() = default;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0, height_ = 0;
};

/// Splits a PixelAt value into 0..255 components.
struct Rgba {
  int r, g, b, a;
  static Rgba Of(std::uint32_t v) {
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
            static_cast<int>(v & 255)};
  }
};

}  // namespace hurtle
