#pragma once
/// Something the renderer draws into: a window or an off-screen picture. Sizes are in drawing
/// pixels (the SDL renderer's output size, which follows window resizes and high-DPI scaling).
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace hurtle {

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  /// The SDL renderer drawing into this target; owned by the target.
  virtual SDL_Renderer* sdl() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  /// The picture in memory when the target is one (off-screen); the painter then draws into it
  /// directly instead of through the SDL renderer.
  virtual SDL_Surface* surface() const { return nullptr; }
  /// Shows what was drawn (a window flips its buffers; an off-screen target keeps the pixels).
  virtual void Present() {}

  /// The pixels drawn so far this frame as RGBA bytes, rows from the top. For a window call it
  /// before Present. False (and a log line) when the renderer cannot read back.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  /// Writes the pixels drawn so far as a PNG file (its folder must exist).
  bool SavePng(const std::string& path) const;
};

}  // namespace hurtle
