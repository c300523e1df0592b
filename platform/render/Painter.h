#pragma once
/// Draws triangles into a render target and keeps the textures it made between frames. Points are
/// in pixels with y down; the world and interface code map into that space. Consecutive triangles
/// with the same texture form one batch. A window's batches go to SDL_RenderGeometry, each run of
/// opaque triangles in it (opaque colours, a picture with no transparent pixel) without blending,
/// which gives the same pixels for less work; an off-screen picture's go to our own Rasterizer,
/// which writes the picture's memory directly.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Rasterizer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace hurtle {

class RenderTarget;
class Sprite;

/// A picture owned by the painter's cache: an SDL texture (window) or ARGB pixels (off-screen).
/// Valid until the painter purges it (after it went unused for a while) or dies.
struct TextureInfo {
  SDL_Texture* texture = nullptr;
  SDL_Surface* pixels = nullptr;
  int width = 0, height = 0;
  bool opaque = false;  ///< every pixel fully opaque
  explicit operator bool() const { return texture || pixels; }
  bool operator==(const TextureInfo& o) const { return texture == o.texture && pixels == o.pixels; }
};

class Painter {
 public:
  /// `target` is not owned and must outlive the painter.
  explicit Painter(RenderTarget& target);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Output size in pixels, read at BeginFrame.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Whether batches are drawn by the rasterizer (off-screen) rather than SDL.
  bool software() const { return raster_ != nullptr; }

  void BeginFrame();
  /// Draws what is batched and drops textures that were not used for a while.
  void EndFrame();
  void Clear(Color color);

  /// Starts a new batch when the texture differs from the current one (empty: plain colour).
  void UseTexture(const TextureInfo& texture);
  void UseTexture(std::nullptr_t) { UseTexture(TextureInfo{}); }
  /// Adds a vertex to the current batch and returns its index there for AddTriangle.
  int AddVertex(Vec2 pixel, Color color, Vec2 uv = {});
  void AddTriangle(int a, int b, int c);
  /// A convex polygon in pixels in one colour (the cheapest way to draw a filled shape).
  void FillConvex(std::span<const Vec2> pixels, Color color);
  /// An axis-aligned rectangle in pixels (x, y the top-left corner).
  void FillRect(float x, float y, float w, float h, Color color);
  /// A texture stretched over the rectangle, tinted by `color`.
  void DrawTexture(const TextureInfo& texture, float x, float y, float w, float h, Color color = Color::White());
  void Flush();

  /// The sprite's picture, made on first use.
  TextureInfo TextureOf(const Sprite& sprite);
  /// The sprite's picture with every pixel's colour multiplied by `multiply` and `add` added to
  /// its red, green and blue (alpha = picture alpha × multiply.a). Kept for a few frames, so a tint
  /// that changes every frame costs one small copy per frame.
  TextureInfo TintedTextureOf(const Sprite& sprite, Color multiply, Color add);
  /// A picture kept under `key`; `make` is called when it is missing and returns a surface that
  /// the painter takes over (nullptr: nothing to draw). Entries unused for `keepFrames` frames go.
  TextureInfo Cached(std::uint64_t key, const std::function<SDL_Surface*()>& make, int keepFrames = 120);
  std::size_t cachedTextureCount() const { return cache_.size(); }
  /// Pictures made (rasterized or converted, and uploaded as a texture) since the painter started:
  /// a steady frame adds none.
  std::uint64_t texturesMade() const { return made_; }
  /// Triangle lists handed to SDL or the rasterizer since the painter started; a window's GL
  /// driver pays for each, and more for each change of picture between them.
  std::uint64_t drawCalls() const { return drawCalls_; }

 private:
  struct Entry {
    TextureInfo info;
    std::uint64_t lastUsed = 0;
    int keepFrames = 120;
  };
  static void Release(TextureInfo& info);
  void DrawRun(int first, int count, bool opaque);
  RenderTarget& target_;
  SDL_Renderer* renderer_;
  std::unique_ptr<Rasterizer> raster_;
  int width_ = 0, height_ = 0;
  std::uint64_t frame_ = 0;
  TextureInfo texture_;
  std::vector<RasterVertex> vertices_;
  std::vector<int> indices_;
  std::unordered_map<std::uint64_t, Entry> cache_;
  std::uint64_t made_ = 0;
  std::uint64_t drawCalls_ = 0;
};

}  // namespace hurtle
