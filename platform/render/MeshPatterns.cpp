#include "platform/render/MeshPatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace hurtle {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kInk = 0.24f;      // the outline, as a share of the tint
constexpr float kShadow = 0.80f;   // the lower tone of the two
constexpr float kOutline = 0.035f; // outline width, world units

/// A grey picture being drawn: one value and one coverage per pixel, world units in both axes.
struct Canvas {
  int w, h;
  float pixelsPerUnit;
  std::vector<float> value, alpha;
  Canvas(int width, int height, float ppu) : w(width), h(height), pixelsPerUnit(ppu), value(w * h, 1.f), alpha(w * h, 1.f) {}
  float worldW() const { return w / pixelsPerUnit; }
  float worldH() const { return h / pixelsPerUnit; }
  float& v(int x, int y) { return value[static_cast<std::size_t>(y * w + x)]; }
  float& a(int x, int y) { return alpha[static_cast<std::size_t>(y * w + x)]; }

  /// A filled ellipse at world (cx, cy), y up, wrapping round every side so the picture tiles.
  void Ellipse(float cx, float cy, float rx, float ry, float shade) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float px = (x + 0.5f) / pixelsPerUnit, py = worldH() - (y + 0.5f) / pixelsPerUnit;
        float dx = std::remainder(px - cx, worldW()), dy = std::remainder(py - cy, worldH());
        const float d = std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
        const float edge = std::clamp((1.f - d) * std::min(rx, ry) * pixelsPerUnit + 0.5f, 0.f, 1.f);
        v(x, y) = v(x, y) + (shade - v(x, y)) * edge;
      }
    }
  }

  std::shared_ptr<const Sprite> Finish(std::string name) const {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto g = static_cast<std::uint8_t>(std::lround(std::clamp(value[i], 0.f, 1.f) * 255.f));
      rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = g;
      rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha[i], 0.f, 1.f) * 255.f));
    }
    return Sprite::FromPixels(std::move(name), w, h, std::move(rgba), pixelsPerUnit);
  }
};

/// A pebble in two tones with a dark rim: a shadow body, a lit top-left cap.
void Pebble(Canvas& c, float x, float y, float r, float squash) {
  c.Ellipse(x, y, r + 0.02f, r * squash + 0.02f, 0.62f);
  c.Ellipse(x, y, r, r * squash, kShadow);
  c.Ellipse(x - r * 0.2f, y + r * squash * 0.2f, r * 0.7f, r * squash * 0.65f, 0.97f);
}

std::shared_ptr<const Sprite> MakeFill(std::string_view name) {
  std::mt19937 rnd(7);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rnd); };
  Canvas c(192, 192, 64.f);
  const float W = c.worldW();
  if (name == "Soil") {
    for (float& v : c.value) v = 0.94f;
    for (int i = 0; i < 36; ++i) c.Ellipse(uni(0, W), uni(0, W), 0.025f, 0.02f, 0.8f);
    for (int i = 0; i < 6; ++i) Pebble(c, uni(0, W), uni(0, W), uni(0.07f, 0.15f), uni(0.6f, 0.85f));
  } else if (name == "Stone") {
    // Courses of blocks 0.75 high, one long, each course shifted by half a block.
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const float px = (x + 0.5f) / c.pixelsPerUnit, py = W - (y + 0.5f) / c.pixelsPerUnit;
        const int row = static_cast<int>(py / 0.75f);
        const float bx = std::fmod(px + (row % 2) * 0.5f, 1.f), by = std::fmod(py, 0.75f);
        const float joint = std::min({bx, 1.f - bx, by, 0.75f - by});
        float v = 0.94f;
        if (bx > 0.6f || by < 0.22f) v = 0.87f;  // each block's lower right in shadow
        if (by > 0.62f && bx < 0.7f) v = 1.f;    // and a lit top edge
        if (joint < 0.035f) v = 0.62f;
        c.v(x, y) = v;
      }
    }
    for (int i = 0; i < 30; ++i) c.Ellipse(uni(0, W), uni(0, W), 0.02f, 0.02f, 0.75f);
  } else if (name == "Sand") {
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const float px = (x + 0.5f) / c.pixelsPerUnit, py = W - (y + 0.5f) / c.pixelsPerUnit;
        const float wave = py + 0.08f * std::sin(2 * kPi * px / W * 2) + 0.04f * std::sin(2 * kPi * px / W * 5);
        const float layer = std::fmod(wave + 10.f * 0.6f, 0.6f);
        c.v(x, y) = layer < 0.05f ? 0.82f : layer < 0.2f ? 0.89f : 0.94f;
      }
    }
    for (int i = 0; i < 90; ++i) c.Ellipse(uni(0, W), uni(0, W), 0.018f, 0.018f, uni(0.78f, 1.f));
  } else if (name == "Snow") {
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const float px = (x + 0.5f) / c.pixelsPerUnit, py = W - (y + 0.5f) / c.pixelsPerUnit;
        const float streak = std::fmod(px + py + 10.f * W, W / 4.f);
        c.v(x, y) = streak < 0.12f ? 0.88f : 0.94f;
      }
    }
    for (int i = 0; i < 40; ++i) c.Ellipse(uni(0, W), uni(0, W), 0.022f, 0.022f, 1.f);
  } else {
    return nullptr;
  }
  return c.Finish("mesh-fill/" + std::string(name));
}

/// The outline of an edge strip: how far it rises above the surface and how far it reaches below,
/// at distance x along it (world units, one repetition long).
struct Profile {
  std::function<float(float)> above, below;
};

Profile EdgeProfile(std::string_view name, float W) {
  std::mt19937 rnd(11);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rnd); };
  const float top = MeshPatterns::kEdgeAbove, depth = MeshPatterns::kEdgeDepth;
  if (name == "Grass") {
    // Blades 0.1 apart of random height, over a turf of lobes hanging down.
    std::vector<float> blade(20);
    for (float& b : blade) b = uni(0.05f, top - kOutline * 0.5f);
    return {[blade, W](float x) {
              const float pos = x / W * static_cast<float>(blade.size());
              const auto i = static_cast<std::size_t>(pos) % blade.size();
              const float f = pos - std::floor(pos);
              return blade[i] * (1.f - std::abs(2.f * f - 1.f));
            },
            [depth](float x) { return depth * (0.5f + 0.45f * std::sqrt(std::abs(std::sin(kPi * x / 0.25f)))); }};
  }
  if (name == "Rock") {
    std::vector<float> chip(16), jag(10);
    for (float& c : chip) c = uni(0.f, 0.05f);
    for (float& j : jag) j = uni(depth * 0.45f, depth * 0.95f);
    auto piecewise = [W](const std::vector<float>& pts, float x) {
      const float pos = x / W * static_cast<float>(pts.size());
      const auto i = static_cast<std::size_t>(pos) % pts.size();
      const float f = pos - std::floor(pos);
      return pts[i] + (pts[(i + 1) % pts.size()] - pts[i]) * f;
    };
    return {[chip, piecewise](float x) { return piecewise(chip, x); },
            [jag, piecewise](float x) { return piecewise(jag, x); }};
  }
  if (name == "Sand") {
    return {[W](float x) { return 0.02f + 0.02f * std::sin(2 * kPi * x / W * 3); },
            [depth, W](float x) { return depth * (0.6f + 0.15f * std::sin(2 * kPi * x / W * 2)); }};
  }
  if (name == "Snow") {
    // A rounded cap over the surface with drips of thaw hanging from it.
    std::vector<std::pair<float, float>> drips;  // (centre, length)
    for (int i = 0; i < 6; ++i) drips.emplace_back((i + uni(0.2f, 0.8f)) * W / 6.f, uni(depth * 0.55f, depth));
    return {[top, W](float x) { return top * (0.45f + 0.4f * std::abs(std::sin(kPi * x / W * 5))); },
            [drips, depth, W](float x) {
              float d = depth * 0.4f;
              for (auto [c, len] : drips) {
                const float dx = std::remainder(x - c, W) / 0.07f;
                if (std::abs(dx) < 1.f) d = std::max(d, depth * 0.4f + (len - depth * 0.4f) * std::sqrt(1.f - dx * dx));
              }
              return d;
            }};
  }
  return {};
}

std::shared_ptr<const Sprite> MakeEdge(std::string_view name) {
  const float ppu = 128.f;
  Canvas c(static_cast<int>(MeshPatterns::kEdgeTile * ppu),
           static_cast<int>((MeshPatterns::kEdgeDepth + MeshPatterns::kEdgeAbove) * ppu), ppu);
  const Profile p = EdgeProfile(name, c.worldW());
  if (!p.above) return nullptr;
  std::mt19937 rnd(5);
  std::vector<std::pair<float, float>> marks;  // small dark flecks in the strip's body
  for (int i = 0; i < 14; ++i)
    marks.emplace_back(std::uniform_real_distribution<float>(0, c.worldW())(rnd),
                       std::uniform_real_distribution<float>(-0.2f, -0.05f)(rnd));
  for (int x = 0; x < c.w; ++x) {
    const float px = (x + 0.5f) / ppu;
    const float hi = p.above(px), lo = -p.below(px);
    for (int y = 0; y < c.h; ++y) {
      const float py = MeshPatterns::kEdgeAbove - (y + 0.5f) / ppu;  // height over the surface
      const float inside = std::min(hi - py, py - lo);                 // distance to the nearer rim
      c.a(x, y) = std::clamp(inside * ppu + 0.5f, 0.f, 1.f);
      float v = py - lo < 0.09f ? kShadow : 1.f;
      for (auto [mx, my] : marks) {
        const float dx = std::remainder(px - mx, c.worldW()), dy = py - my;
        if (name != "Snow" && dx * dx + dy * dy < 0.022f * 0.022f) v = kShadow;
      }
      if (inside < kOutline) v = kInk;
      c.v(x, y) = v;
    }
  }
  return c.Finish("mesh-edge/" + std::string(name));
}

std::shared_ptr<const Sprite> Cached(std::string_view kind, std::string_view name,
                                     std::shared_ptr<const Sprite> (*make)(std::string_view)) {
  if (name.empty()) return nullptr;
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> cache;
  const std::string key = std::string(kind) + "/" + std::string(name);
  std::lock_guard lock(mutex);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, make(name)).first;
  return it->second;
}

}  // namespace

std::shared_ptr<const Sprite> MeshPatterns::Fill(std::string_view name) { return Cached("fill", name, MakeFill); }
std::shared_ptr<const Sprite> MeshPatterns::Edge(std::string_view name) { return Cached("edge", name, MakeEdge); }

}  // namespace hurtle
