#include "Scripts/Menu/MenuArt.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

using namespace hurtle;

namespace {

constexpr int kSize = 128;  // pixels per side of an icon; the canvas scales them down or up
// Panels are drawn sliced, their corners kept at a fixed size: a picture a little finer than an
// icon's keeps those corners smooth.
constexpr int kPanelSize = 256;

// A shape as the colour at a point of unit coordinates (-1..1, y up), alpha 0 outside. Sampled
// 4 × 4 per pixel so the edges come out smooth.
using Inside = std::function<Color(Vec2)>;

std::shared_ptr<const Sprite> Paint(const char* name, const Inside& inside, int size = kSize) {
  std::vector<std::uint8_t> rgba(size * size * 4, 0);
  auto at = [&](int x, int y, int sx, int sy) {
    return inside(Vec2{((x + (sx + 0.5f) / 4) / size) * 2 - 1, 1 - ((y + (sy + 0.5f) / 4) / size) * 2});
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* px = &rgba[(y * size + x) * 4];
      // Most pixels lie wholly inside or outside the shape: when the four corner samples agree
      // the other twelve would too (every edge is far longer than a pixel), so the start-up does
      // not pay sixteen samples for them. Panels are painted at 512 × 512.
      const Color corner = at(x, y, 0, 0);
      if (at(x, y, 3, 0) == corner && at(x, y, 0, 3) == corner && at(x, y, 3, 3) == corner) {
        if (corner.a > 0) {
          px[0] = static_cast<std::uint8_t>(std::lround(corner.r * 255));
          px[1] = static_cast<std::uint8_t>(std::lround(corner.g * 255));
          px[2] = static_cast<std::uint8_t>(std::lround(corner.b * 255));
        }
        px[3] = static_cast<std::uint8_t>(std::lround(corner.a * 255));
        continue;
      }
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          Color c = at(x, y, sx, sy);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      if (a > 0) {
        px[0] = static_cast<std::uint8_t>(std::lround(r / a * 255));
        px[1] = static_cast<std::uint8_t>(std::lround(g / a * 255));
        px[2] = static_cast<std::uint8_t>(std::lround(b / a * 255));
      }
      px[3] = static_cast<std::uint8_t>(std::lround(a / 16 * 255));
    }
  return Sprite::FromPixels(name, size, size, std::move(rgba));
}

bool InPolygon(Vec2 p, const std::vector<Vec2>& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

std::vector<Vec2> StarPoints(float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float deg = 90.f + i * 36.f;
    pts.push_back(Vec2{r, 0}.Rotated(deg) + Vec2{0, -0.06f});
  }
  return pts;
}

bool InRoundedBox(Vec2 p, Vec2 lo, Vec2 hi, float radius) {
  const Vec2 c{math::Clamp(p.x, lo.x + radius, hi.x - radius), math::Clamp(p.y, lo.y + radius, hi.y - radius)};
  return (p - c).SqrLength() <= radius * radius && p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

Color StarColor(Vec2 p, Color fill, Color rim) {
  static const std::vector<Vec2> outer = StarPoints(0.98f, 0.42f), inner = StarPoints(0.80f, 0.33f);
  if (InPolygon(p, inner)) return fill;
  if (InPolygon(p, outer)) return rim;
  return Color::Clear();
}

Color LockColor(Vec2 p) {
  const Color body = Color::Bytes(255, 196, 40), dark = Color::Bytes(150, 96, 10), steel = Color::Bytes(210, 214, 222);
  const float d = (p - Vec2{0, 0.15f}).Length();
  const bool shackle = p.y > 0.1f && d > 0.36f && d < 0.56f;
  const bool shackleLegs = p.y > -0.1f && p.y <= 0.1f && std::fabs(std::fabs(p.x) - 0.46f) < 0.1f;
  if (InRoundedBox(p, {-0.72f, -0.92f}, {0.72f, 0.06f}, 0.16f)) {
    const bool hole = (p - Vec2{0, -0.34f}).Length() < 0.13f || (std::fabs(p.x) < 0.05f && p.y < -0.34f && p.y > -0.66f);
    if (hole) return dark;
    return InRoundedBox(p, {-0.62f, -0.82f}, {0.62f, -0.04f}, 0.1f) ? body : dark;
  }
  if (shackle || shackleLegs) return steel;
  return Color::Clear();
}

Color CoinColor(Vec2 p) {
  const float d = p.Length();
  if (d > 0.95f) return Color::Clear();
  if (d > 0.8f) return Color::Bytes(196, 130, 0);
  if (d > 0.68f) return Color::Bytes(255, 214, 64);
  // An embossed ring and a bar in the middle, like a minted mark.
  if (d > 0.6f || (std::fabs(p.x) < 0.12f && std::fabs(p.y) < 0.4f)) return Color::Bytes(222, 160, 16);
  return Color::Bytes(255, 200, 40);
}

Color Arrow(Vec2 p, bool right) {
  const float x = right ? p.x : -p.x;
  // A chevron: two thick strokes meeting at the tip.
  const float stroke = 0.2f;
  const float along = std::fabs(p.y);
  const float edge = 0.35f - along * 0.9f;
  return std::fabs(x - edge) < stroke && along < 0.75f ? Color::White() : Color::Clear();
}

Color CrossColor(Vec2 p) {
  const float a = std::fabs(p.x - p.y) / std::sqrt(2.f), b = std::fabs(p.x + p.y) / std::sqrt(2.f);
  return (a < 0.14f || b < 0.14f) && std::fabs(p.x) < 0.7f && std::fabs(p.y) < 0.7f ? Color::White() : Color::Clear();
}

Color SpeakerColor(Vec2 p) {
  const bool box = p.x > -0.8f && p.x < -0.4f && std::fabs(p.y) < 0.25f;
  const bool cone = p.x >= -0.4f && p.x < 0.05f && std::fabs(p.y) < 0.25f + (p.x + 0.4f) * 1.2f;
  const float d = (p - Vec2{-0.05f, 0}).Length();
  const bool waves = p.x > 0.15f && std::fabs(std::atan2(p.y, p.x - (-0.05f))) < 0.8f &&
                     ((d > 0.38f && d < 0.5f) || (d > 0.62f && d < 0.74f));
  return box || cone || waves ? Color::White() : Color::Clear();
}

}  // namespace

std::shared_ptr<const Sprite> MenuArt::Icon(MenuIconShape shape) {
  static std::array<std::shared_ptr<const Sprite>, 10> cache;
  auto& slot = cache[static_cast<std::size_t>(shape)];
  if (slot) return slot;
  switch (shape) {
    case MenuIconShape::StarGray:
      slot = Paint("menu/star_gray", [](Vec2 p) { return StarColor(p, Color::Bytes(120, 124, 134), Color::Bytes(70, 72, 80)); });
      break;
    case MenuIconShape::StarYellow:
      slot = Paint("menu/star_yellow", [](Vec2 p) { return StarColor(p, Color::Bytes(255, 206, 38), Color::Bytes(214, 120, 0)); });
      break;
    case MenuIconShape::Lock: slot = Paint("menu/lock", LockColor); break;
    case MenuIconShape::Coin: slot = Paint("menu/coin", CoinColor); break;
    case MenuIconShape::ArrowLeft: slot = Paint("menu/arrow_left", [](Vec2 p) { return Arrow(p, false); }); break;
    case MenuIconShape::ArrowRight: slot = Paint("menu/arrow_right", [](Vec2 p) { return Arrow(p, true); }); break;
    case MenuIconShape::Cross: slot = Paint("menu/cross", CrossColor); break;
    case MenuIconShape::Speaker: slot = Paint("menu/speaker", SpeakerColor); break;
    case MenuIconShape::Circle:
      // Finer than an icon: discs are drawn large too (hills of the title screen).
      slot = Paint("menu/circle", [](Vec2 p) { return p.Length() < 0.96f ? Color::White() : Color::Clear(); }, kPanelSize);
      break;
    case MenuIconShape::Rounded:
      // The windows' panel and button: a dark outline of the colour's own hue, the colour, and a
      // shade along the bottom (light from above). Drawn sliced (kPanelBorder of each side kept
      // at a fixed size), so only the corners' share of the picture matters.
      slot = Paint("menu/rounded", [](Vec2 p) {
        if (!InRoundedBox(p, {-1, -1}, {1, 1}, 0.36f)) return Color::Clear();
        if (!InRoundedBox(p, {-0.91f, -0.91f}, {0.91f, 0.91f}, 0.28f)) return Color{0.3f, 0.3f, 0.3f, 1};
        return p.y < -0.76f ? Color{0.8f, 0.8f, 0.8f, 1} : Color::White();
      }, kPanelSize);
      break;
  }
  return slot;
}
