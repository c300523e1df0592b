/*
 * Collects coloured or textured triangles into one pending batch and turns sprites into cached
 * pictures that the batch can use. Callers choose a texture, add vertices, then join them by
 * index; a change of texture, a clear or the end of the frame flushes the batch, so things appear
 * in the order they were asked for. Whether the target exposes a surface decides, once, between
 * the rasterizer and SDL, and the cached pictures take the matching form. BeginFrame advances the
 * frame number by which EndFrame judges a picture's age.
 */
#include "platform/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Sprite.h"

namespace hurtle {

static_assert(sizeof(SDL_Vertex) == sizeof(RasterVertex) && offsetof(SDL_Vertex, tex_coord) == offsetof(RasterVertex, u),
              "batch vertices are handed to SDL as they are");

namespace {
// Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5 = 128, and anything above 1
// gives 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(math::Clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Whether no pixel of the surface lets anything behind it show through.
bool AllOpaque(SDL_Surface* s) {
  // A doubtful surface counts as not opaque. That answer costs only some blending, while a wrong
  // yes would draw see-through pixels as solid.
  if (SDL_HasColorKey(s) || SDL_HasSurfaceRLE(s)) return false;
  const SDL_PixelFormat* f = s->format;
  if (!f->Amask) return f->BytesPerPixel >= 2 && !f->palette;  // no alpha at all
  if (f->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}
}  // namespace

Painter::Painter(RenderTarget& target) : target_(target), renderer_(target.sdl()) {
  // The presence of raster_ is what the other methods test to pick their path, so it is settled
  // here for the painter's whole life.
  if (SDL_Surface* s = target.surface()) raster_ = std::make_unique<Rasterizer>(s);
  vertices_.reserve(4096);
  indices_.reserve(8192);
}

Painter::~Painter() {
  for (auto& [key, e] : cache_) Release(e.info);
}

void Painter::Release(TextureInfo& info) {
  if (info.texture) SDL_DestroyTexture(info.texture);
  if (info.pixels) SDL_FreeSurface(info.pixels);
  info = {};
}

void Painter::BeginFrame() {
  ++frame_;
  width_ = target_.width();
  height_ = target_.height();
  if (!raster_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::EndFrame() {
  // The waiting batch may use a picture that is about to be purged, so it is drawn before the loop
  // releases anything.
  Flush();
  for (auto it = cache_.begin(); it != cache_.end();) {
    // With keepFrames 3, a picture last used in frame 10 survives the end of frame 13 and goes at
    // the end of frame 14, where 14 - 10 = 4 exceeds 3.
    if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(it->second.keepFrames)) {
      Release(it->second.info);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void Painter::Clear(Color color) {
  // Triangles batched earlier belong under the clear; left waiting, they would appear on top of
  // it.
  Flush();
  if (raster_) {
    raster_->Clear(std::uint32_t{ToByte(color.a)} << 24 | std::uint32_t{ToByte(color.r)} << 16 |
                   std::uint32_t{ToByte(color.g)} << 8 | ToByte(color.b));
    return;
  }
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderClear(renderer_);
}

void Painter::UseTexture(const TextureInfo& texture) {
  if (texture == texture_) return;
  // Flush draws with texture_, so the old batch has to go out before the new texture is stored.
  Flush();
  texture_ = texture;
}

int Painter::AddVertex(Vec2 pixel, Color color, Vec2 uv) {
  // The returned index counts from the start of the batch and is void after a flush. Choose the
  // texture before adding vertices, and finish their triangles before changing it.
  vertices_.push_back({pixel.x, pixel.y, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a), uv.x, uv.y});
  return static_cast<int>(vertices_.size()) - 1;
}

void Painter::AddTriangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void Painter::FillConvex(std::span<const Vec2> pixels, Color color) {
  if (pixels.size() < 3) return;
  if (raster_) {
    Flush();  // keeps the drawing order
    static_assert(sizeof(Vec2) == 2 * sizeof(float));
    raster_->FillConvex(reinterpret_cast<const float*>(pixels.data()), static_cast<int>(pixels.size()), ToByte(color.r),
                        ToByte(color.g), ToByte(color.b), ToByte(color.a));
    return;
  }
  UseTexture(nullptr);
  const int first = AddVertex(pixels[0], color);
  for (std::size_t i = 1; i < pixels.size(); ++i) AddVertex(pixels[i], color);
  // A fan around the first point: five points give triangles 0-1-2, 0-2-3 and 0-3-4. This covers
  // the shape correctly only because it is convex.
  for (int i = 1; i + 1 < static_cast<int>(pixels.size()); ++i) AddTriangle(first, first + i, first + i + 1);
}

void Painter::FillRect(float x, float y, float w, float h, Color color) {
  const Vec2 quad[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  FillConvex(quad, color);
}

void Painter::DrawTexture(const TextureInfo& texture, float x, float y, float w, float h, Color color) {
  if (!texture) return;
  UseTexture(texture);
  const int i = AddVertex({x, y}, color, {0, 0});
  AddVertex({x + w, y}, color, {1, 0});
  AddVertex({x + w, y + h}, color, {1, 1});
  AddVertex({x, y + h}, color, {0, 1});
  AddTriangle(i, i + 1, i + 2);
  AddTriangle(i, i + 2, i + 3);
}

void Painter::Flush() {
  // Vertices that no triangle refers to are simply dropped below, without a draw call.
  if (!indices_.empty()) {
    if (raster_) {
      ++drawCalls_;
      raster_->DrawTriangles(vertices_.data(), indices_.data(), static_cast<int>(indices_.size()), texture_.pixels);
    } else {
      // Consecutive triangles of the same kind go together, so the drawing order stays as it was.
      const int n = static_cast<int>(indices_.size());
      const bool pictureOpaque = !texture_.texture || texture_.opaque;
      // Looks at the corners only: alpha is interpolated between them, so three corners at 255
      // make the whole triangle solid.
      auto opaque = [&](int t) {
        return pictureOpaque && vertices_[indices_[t]].a == 255 && vertices_[indices_[t + 1]].a == 255 &&
               vertices_[indices_[t + 2]].a == 255;
      };
      int first = 0;
      bool runOpaque = opaque(0);
      // Walks the triangles and draws a run whenever opacity changes. For opaque, opaque,
      // see-through, opaque this gives DrawRun(0, 6, true), DrawRun(6, 3, false) and, after the
      // loop, DrawRun(9, 3, true).
      for (int t = 3; t < n; t += 3) {
        const bool o = opaque(t);
        if (o == runOpaque) continue;
        DrawRun(first, t - first, runOpaque);
        first = t;
        runOpaque = o;
      }
      DrawRun(first, n - first, runOpaque);
    }
  }
  vertices_.clear();
  indices_.clear();
}

void Painter::DrawRun(int first, int count, bool opaque) {
  ++drawCalls_;
  const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  // SDL takes the blend mode from the texture when there is one and from the renderer's draw
  // setting otherwise, so the mode goes to whichever applies.
  if (texture_.texture) SDL_SetTextureBlendMode(texture_.texture, mode);
  else SDL_SetRenderDrawBlendMode(renderer_, mode);
  // Indices count from the start of the batch, so every run passes all the vertices and only its
  // own slice of the indices.
  if (SDL_RenderGeometry(renderer_, texture_.texture, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                         static_cast<int>(vertices_.size()), indices_.data() + first, count) != 0)
    LogOnce("render-geometry", LogLevel::Error, fmt::format("drawing triangles failed: {}", SDL_GetError()));
  // Puts back the blending that BeginFrame set up, so later drawing through the same renderer does
  // not inherit the unblended mode. A texture's mode needs no such step, since each run sets it
  // again.
  if (!texture_.texture && opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

TextureInfo Painter::TextureOf(const Sprite& sprite) {
  return Cached(sprite.uid() << 8 | 1, [&]() -> SDL_Surface* {
    if (sprite.width() <= 0) return nullptr;
    // A view of the sprite's own pixels: the texture is made from it before it is freed.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(sprite.pixels().data()), sprite.width(),
                                              sprite.height(), 32, sprite.width() * 4, SDL_PIXELFORMAT_RGBA32);
  }, 600);
}

namespace {
// The result depends on the order of the values as well as on the values, so multiply and add
// components have to be fed in one fixed order.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}
int Signed255(float v) { return static_cast<int>(std::lround(math::Clamp(v, -1.f, 1.f) * 255.f)); }
}  // namespace

TextureInfo Painter::TintedTextureOf(const Sprite& sprite, Color multiply, Color add) {
  // The tint is reduced to byte steps before the key is made, so tints too close to tell apart
  // share one picture: 0.5 and 0.501 both become 128.
  const int m[4] = {ToByte(multiply.r), ToByte(multiply.g), ToByte(multiply.b), ToByte(multiply.a)};
  const int e[3] = {Signed255(add.r), Signed255(add.g), Signed255(add.b)};
  std::uint64_t key = Mix(sprite.uid(), 2);
  for (int v : m) key = Mix(key, static_cast<std::uint64_t>(v));
  // Adding 256 moves the range -255..255 to 1..511, so negative amounts enter the key as small
  // positive numbers.
  for (int v : e) key = Mix(key, static_cast<std::uint64_t>(v + 256));
  // One reference captured, so the maker fits in std::function's own storage: a cache hit allocates nothing.
  const struct { const Sprite& sprite; const int* m; const int* e; } t{sprite, m, e};
  return Cached(key, [&t]() -> SDL_Surface* {
    const Sprite& sprite = t.sprite;
    const int* m = t.m;
    const int* e = t.e;
    if (sprite.width() <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sprite.width(), sprite.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const std::uint8_t* src = sprite.pixels().data();
    for (int y = 0; y < sprite.height(); ++y) {
      auto* dst = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
      for (int x = 0; x < sprite.width(); ++x, src += 4, dst += 4) {
        // With a source of 200, a multiplier of 0.5 (128) and an addition of 0.2 (51), the result
        // is 200 * 128 / 255 = 100, plus 51 = 151. The sum can leave the byte range either way,
        // hence the clamp.
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>(std::clamp(src[c] * m[c] / 255 + e[c], 0, 255));
        dst[3] = static_cast<std::uint8_t>(src[3] * m[3] / 255);
      }
    }
    return s;
  }, 3);
}

// Runs make only on a miss and before returning, which is why the makers above may capture locals
// by reference. A failure is not stored, so the next request tries again.
TextureInfo Painter::Cached(std::uint64_t key, const std::function<SDL_Surface*()>& make, int keepFrames) {
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.info;
  }
  SDL_Surface* surface = make();
  if (!surface) return {};
  ++made_;
  TextureInfo info;
  info.width = surface->w;
  info.height = surface->h;
  info.opaque = AllOpaque(surface);
  if (raster_) {
    // The rasterizer gets its own converted copy, so the maker's surface can be freed below on
    // both paths, even when it was only a view of a sprite's pixels.
    info.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  } else {
    info.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (info.texture) SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(surface);
  if (!info) {
    LogOnce("texture-create", LogLevel::Error, fmt::format("making a texture failed: {}", SDL_GetError()));
    return {};
  }
  cache_[key] = {info, frame_, keepFrames};
  return info;
}

}  // namespace hurtle
