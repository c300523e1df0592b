#pragma once
/// Fills triangles straight into a 32-bit ARGB picture in memory: flat colour, colour blended
/// across the corners, or a texture (nearest texel) tinted by the corner colours, all blended over
/// what is there by alpha. The off-screen target draws with it; SDL's general software triangles
/// cost several times more per pixel. Pixel centres at (x + 0.5, y + 0.5) inside a triangle are
/// covered, with half-open edges, so triangles sharing an edge never cover a pixel twice.
#include <cstdint>

struct SDL_Surface;

namespace hurtle {

/// Laid out as SDL_Vertex, so one batch feeds either SDL_RenderGeometry or the rasterizer.
struct RasterVertex {
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;
};

class Rasterizer {
 public:
  /// `target` must be ARGB8888 and outlive the rasterizer.
  explicit Rasterizer(SDL_Surface* target) : target_(target) {}
  void Clear(std::uint32_t argb);
  /// A convex polygon of `count` points (either winding) in one flat colour: one span per row,
  /// which is much cheaper than the many thin triangles of a circle's fan.
  void FillConvex(const float* xy, int count, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  /// `texture` is an ARGB8888 picture or nullptr.
  void DrawTriangles(const RasterVertex* vertices, const int* indices, int indexCount, const SDL_Surface* texture);

 private:
  void Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const SDL_Surface* texture);
  SDL_Surface* target_;
};

}  // namespace hurtle
