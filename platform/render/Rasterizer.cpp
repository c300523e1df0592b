/*
 * Turns triangles and convex polygons into horizontal spans of pixels, row by row, and fills or
 * blends each span. DrawTriangles locks the target once and hands each index triple to Triangle;
 * FillConvex finds its own spans by walking the outline. Both test pixel centres with the same
 * rounding. Linear planes give colour and texture coordinates at a span's first pixel, and adding
 * their x slope gives the following ones. Solid spans are written with std::fill, flat translucent
 * ones go through BlendSpan, and the pixels that vary go through Over.
 */
#include "platform/render/Rasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hurtle {

namespace {

// Exact x / 255 rounded down for products of two bytes, without a division: 254 gives 0, 255 gives
// 1 and 65025 (255 × 255) gives 255.
inline int Div255(int x) { return (x + 1 + (x >> 8)) >> 8; }

// Puts one colour, not premultiplied, over a pixel. With r = 200 over 100 at a = 128, 200 × 128 +
// 100 × 127 = 38300, which Div255 turns into 150. An opaque destination stays opaque, since a +
// (255 − a) is 255 again.
inline std::uint32_t Over(std::uint32_t dst, int r, int g, int b, int a) {
  if (a >= 255) return 0xFF000000u | static_cast<std::uint32_t>(r << 16 | g << 8 | b);
  if (a <= 0) return dst;
  const int ia = 255 - a;
  const int dr = (dst >> 16) & 255, dg = (dst >> 8) & 255, db = dst & 255, da = dst >> 24;
  return static_cast<std::uint32_t>((a + Div255(da * ia)) << 24 | Div255(r * a + dr * ia) << 16 |
                                    Div255(g * a + dg * ia) << 8 | Div255(b * a + db * ia));
}

// Blends one colour over a run of pixels, two channels per multiply (red/blue and alpha/green).
void BlendSpan(std::uint32_t* p, int n, int r, int g, int b, int a) {
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes: d × (255 − a) + s × a never exceeds 255 × 255.
  const __m128i zero = _mm_setzero_si128();
  // Products above 32767 turn negative as short, but their 16 bits are unchanged, and the low
  // multiply, the adds and the logical shifts below treat them as unsigned.
  const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - a));
  // Lanes run blue, green, red, alpha because an ARGB word lies in memory lowest byte first on
  // x86. The alpha lane uses 255 × a, which gives the same result as the alpha sum in Over.
  const __m128i src = _mm_setr_epi16(static_cast<short>(b * a), static_cast<short>(g * a), static_cast<short>(r * a),
                                     static_cast<short>(255 * a), static_cast<short>(b * a), static_cast<short>(g * a),
                                     static_cast<short>(r * a), static_cast<short>(255 * a));
  const __m128i one = _mm_set1_epi16(1);
  // Div255 on eight lanes at once. The largest sum, 65025 + 1 + 254 = 65280, still fits in 16
  // bits.
  auto blend = [&](__m128i d) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, inv), src);
    t = _mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8));
    return _mm_srli_epi16(t, 8);
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
  }
  // Leaves the last 0 to 3 pixels to the scalar loop, which does the whole run when SSE2 is
  // absent.
  p += i;
  n -= i;
#endif
  const std::uint32_t ia = static_cast<std::uint32_t>(255 - a);
  const std::uint32_t srcRB = static_cast<std::uint32_t>(r * a) << 16 | static_cast<std::uint32_t>(b * a);
  const std::uint32_t srcAG = static_cast<std::uint32_t>(255 * a) << 16 | static_cast<std::uint32_t>(g * a);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t d = p[i];
    // Each half of the word holds one product of at most 65025, so nothing carries from the lower
    // channel into the upper one.
    std::uint32_t rb = (d & 0x00FF00FFu) * ia + srcRB;
    std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + srcAG;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    // The ag results sit in the low byte of each half, so they move up 8 bits, back to the alpha
    // and green places.
    p[i] = rb | ag << 8;
  }
}

// A value that varies linearly over the triangle: v(x, y) = v0 + dx (x - x0) + dy (y - y0).
struct Plane {
  float v0, dx, dy;
  float At(float x, float y, float x0, float y0) const { return v0 + dx * (x - x0) + dy * (y - y0); }
};

// Solves for the plane through three corner values; the sign of invArea cancels the winding.
// Corners (0,0), (10,0), (0,10) with values 0, 100, 50 have area term 100, which gives dx = 10 and
// dy = 5.
Plane MakePlane(float f0, float f1, float f2, const RasterVertex& p0, const RasterVertex& p1, const RasterVertex& p2,
                float invArea) {
  const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e2x = p2.x - p0.x, e2y = p2.y - p0.y;
  return {f0, ((f1 - f0) * e2y - (f2 - f0) * e1y) * invArea, ((f2 - f0) * e1x - (f1 - f0) * e2x) * invArea};
}

}  // namespace

void Rasterizer::Clear(std::uint32_t argb) { SDL_FillRect(target_, nullptr, argb); }

// Triangle uses the pixel pointer directly, so the lock spans the whole batch. One or two indices
// left over at the end are ignored.
void Rasterizer::DrawTriangles(const RasterVertex* v, const int* indices, int count, const SDL_Surface* texture) {
  if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
  for (int i = 0; i + 2 < count; i += 3) Triangle(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]], texture);
  if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
}

void Rasterizer::FillConvex(const float* xy, int n, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (n < 3 || a == 0) return;
  int top = 0, bottom = 0;
  for (int i = 1; i < n; ++i) {
    if (xy[2 * i + 1] < xy[2 * top + 1]) top = i;
    if (xy[2 * i + 1] > xy[2 * bottom + 1]) bottom = i;
  }
  const float minY = xy[2 * top + 1], maxY = xy[2 * bottom + 1];
  if (!(maxY > minY)) return;
  // The first row whose centre is at or below minY, while yEnd is the first at or below maxY and
  // is left out. From 2.5 to 5.5 this fills rows 2, 3 and 4.
  const int yBegin = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int yEnd = std::min(target_->h, static_cast<int>(std::ceil(maxY - 0.5f)));
  if (yBegin >= yEnd) return;
  // Locked only after the last early return, so each lock meets its unlock at the end.
  if (SDL_MUSTLOCK(target_)) SDL_LockSurface(target_);
  const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
  // Two chains run from the top vertex to the bottom one, one each way round the outline.
  struct Chain {
    int from, to, step;
  } chains[2] = {{top, (top + 1) % n, 1}, {top, (top + n - 1) % n, -1}};
  // Moves a chain on until its edge ends below the row centre. Rows only go down, so no edge is
  // visited twice; horizontal edges are stepped over, and the test for bottom stops a chain from
  // climbing the other side.
  auto advance = [&](Chain& c, float py) {
    while (c.from != bottom && xy[2 * c.to + 1] <= py) {
      c.from = c.to;
      // Adding n keeps the index from going negative when the step is −1: from 0 it wraps to n −
      // 1.
      c.to = (c.to + c.step + n) % n;
    }
  };
  auto xAt = [&](const Chain& c, float py) {
    const float ax = xy[2 * c.from], ay = xy[2 * c.from + 1], bx = xy[2 * c.to], by = xy[2 * c.to + 1];
    return by > ay ? ax + (py - ay) * (bx - ax) / (by - ay) : ax;
  };
  for (int y = yBegin; y < yEnd; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    advance(chains[0], py);
    advance(chains[1], py);
    float xl = xAt(chains[0], py), xr = xAt(chains[1], py);
    // Which chain is on the left depends on the winding, so either order is accepted.
    if (xl > xr) std::swap(xl, xr);
    // Same centre rule as for rows: xl = 3.2 and xr = 7.5 fill pixels 3 to 6, and pixel 7, centred
    // on 7.5, is left to a neighbour.
    const int x0 = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
    const int x1 = std::min(target_->w, static_cast<int>(std::ceil(xr - 0.5f)));
    if (x0 >= x1) continue;
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target_->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target_->pitch);
    if (a == 255)
      std::fill(row + x0, row + x1, argb);
    else
      BlendSpan(row + x0, x1 - x0, r, g, b, a);
  }
  if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
}

void Rasterizer::Triangle(const RasterVertex& p0, const RasterVertex& p1, const RasterVertex& p2,
                          const SDL_Surface* tex) {
  // Twice the signed area. Its sign carries the winding and is kept, because MakePlane needs it;
  // near zero the reciprocal taken below would blow up.
  const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(std::fabs(area) > 1e-6f)) return;  // also drops NaN corners
  const int width = target_->w, height = target_->h;
  const float minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
  const int yBegin = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int yEnd = std::min(height, static_cast<int>(std::ceil(maxY - 0.5f)));
  if (yBegin >= yEnd) return;

  // Equal corner colours allow the cheaper loops, where no colour is stepped per pixel.
  const bool flat = p0.r == p1.r && p0.r == p2.r && p0.g == p1.g && p0.g == p2.g && p0.b == p1.b && p0.b == p2.b &&
                    p0.a == p1.a && p0.a == p2.a;
  const float inv = 1.f / area;
  const Plane pr = MakePlane(p0.r, p1.r, p2.r, p0, p1, p2, inv), pg = MakePlane(p0.g, p1.g, p2.g, p0, p1, p2, inv),
              pb = MakePlane(p0.b, p1.b, p2.b, p0, p1, p2, inv), pa = MakePlane(p0.a, p1.a, p2.a, p0, p1, p2, inv);
  Plane pu{}, pv{};
  const std::uint32_t* texels = nullptr;
  int tw = 0, th = 0, tpitch = 0;
  if (tex) {
    pu = MakePlane(p0.u, p1.u, p2.u, p0, p1, p2, inv);
    pv = MakePlane(p0.v, p1.v, p2.v, p0, p1, p2, inv);
    texels = static_cast<const std::uint32_t*>(tex->pixels);
    tw = tex->w;
    th = tex->h;
    // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 texels
    // rather than by the width.
    tpitch = tex->pitch / 4;
  }
  // An opaque white tint leaves texels as they are, so the multiplications can be skipped.
  const bool white = flat && p0.r == 255 && p0.g == 255 && p0.b == 255 && p0.a == 255;
  const std::uint32_t flatArgb =
      0xFF000000u | static_cast<std::uint32_t>(p0.r) << 16 | static_cast<std::uint32_t>(p0.g) << 8 | p0.b;
  const RasterVertex* corners[3] = {&p0, &p1, &p2};

  for (int y = yBegin; y < yEnd; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // Starts inside out, so a row that no edge crosses keeps xl > xr and is skipped.
    float xl = 1e30f, xr = -1e30f;
    for (int e = 0; e < 3; ++e) {
      const RasterVertex& a = *corners[e];
      const RasterVertex& b = *corners[(e + 1) % 3];
      // An edge owns its upper end but not its lower one, so a corner lying on a row centre is not
      // counted twice along one side. Horizontal edges fail both tests, which also keeps the
      // division below from dividing by zero.
      if ((a.y <= py && b.y > py) || (b.y <= py && a.y > py)) {
        const float x = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
        xl = std::min(xl, x);
        xr = std::max(xr, x);
      }
    }
    if (xl > xr) continue;
    const int x0 = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(xr - 0.5f)));
    if (x0 >= x1) continue;
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target_->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target_->pitch);
    // Values are worked out afresh at each row's first pixel centre, so rounding errors from
    // stepping build up only within one span.
    const float fx = static_cast<float>(x0) + 0.5f;
    if (!tex && flat) {
      if (p0.a == 255)
        std::fill(row + x0, row + x1, flatArgb);
      else if (p0.a > 0)
        BlendSpan(row + x0, x1 - x0, p0.r, p0.g, p0.b, p0.a);
      continue;
    }
    if (!tex) {
      float r = pr.At(fx, py, p0.x, p0.y), g = pg.At(fx, py, p0.x, p0.y), b = pb.At(fx, py, p0.x, p0.y),
            al = pa.At(fx, py, p0.x, p0.y);
      // Repeated adding can drift slightly past the corner values, hence the clamp after rounding
      // to the nearest integer.
      for (int x = x0; x < x1; ++x, r += pr.dx, g += pg.dx, b += pb.dx, al += pa.dx)
        row[x] = Over(row[x], std::clamp(static_cast<int>(r + 0.5f), 0, 255), std::clamp(static_cast<int>(g + 0.5f), 0, 255),
                      std::clamp(static_cast<int>(b + 0.5f), 0, 255), std::clamp(static_cast<int>(al + 0.5f), 0, 255));
      continue;
    }
    // Texture coordinates in 16.16 fixed point of texels: floor is a shift, also below zero.
    const float su = static_cast<float>(tw) * 65536.f, sv = static_cast<float>(th) * 65536.f;
    // With a picture 64 texels wide, u = 0.25 becomes 0.25 × 64 × 65536 = 1048576, and shifting
    // right by 16 gives texel 16.
    auto iu = static_cast<std::int32_t>(pu.At(fx, py, p0.x, p0.y) * su);
    auto iv = static_cast<std::int32_t>(pv.At(fx, py, p0.x, p0.y) * sv);
    const auto du = static_cast<std::int32_t>(pu.dx * su), dv = static_cast<std::int32_t>(pv.dx * sv);
    // Coordinates outside the picture take the nearest border texel; the texture does not repeat.
    auto texel = [&](std::int32_t u, std::int32_t v) {
      return texels[std::clamp(v >> 16, 0, th - 1) * tpitch + std::clamp(u >> 16, 0, tw - 1)];
    };
    if (white) {
      // Coordinates change linearly along the run, so if its first and last pixels lie inside the
      // picture, those between do too.
      const std::int32_t lastU = iu + du * (x1 - 1 - x0), lastV = iv + dv * (x1 - 1 - x0);
      const std::int32_t limU = tw << 16, limV = th << 16;
      if (std::min(iu, lastU) >= 0 && std::max(iu, lastU) < limU && std::min(iv, lastV) >= 0 &&
          std::max(iv, lastV) < limV) {
        // The whole run stays inside the picture: no clamping per pixel.
        for (int x = x0; x < x1; ++x, iu += du, iv += dv) {
          const std::uint32_t t = texels[(iv >> 16) * tpitch + (iu >> 16)];
          const int ca = static_cast<int>(t >> 24);
          // Opaque texels are copied and fully transparent ones skipped; only partial alpha needs
          // the destination read.
          if (ca == 255) row[x] = t;
          else if (ca != 0) row[x] = Over(row[x], (t >> 16) & 255, (t >> 8) & 255, t & 255, ca);
        }
        continue;
      }
      for (int x = x0; x < x1; ++x, iu += du, iv += dv) {
        const std::uint32_t t = texel(iu, iv);
        const int ca = static_cast<int>(t >> 24);
        if (ca == 255) row[x] = t;
        else if (ca != 0) row[x] = Over(row[x], (t >> 16) & 255, (t >> 8) & 255, t & 255, ca);
      }
    } else if (flat) {
      // The tint scales alpha as well as colour: texel alpha 128 with tint alpha 128 gives
      // Div255(16384) = 64.
      const int fr = p0.r, fg = p0.g, fb = p0.b, fa = p0.a;
      for (int x = x0; x < x1; ++x, iu += du, iv += dv) {
        const std::uint32_t t = texel(iu, iv);
        if (!(t >> 24)) continue;
        row[x] = Over(row[x], Div255(static_cast<int>((t >> 16) & 255) * fr), Div255(static_cast<int>((t >> 8) & 255) * fg),
                      Div255(static_cast<int>(t & 255) * fb), Div255(static_cast<int>(t >> 24) * fa));
      }
    } else {
      // Here the tint is stepped along with the texture coordinates. A transparent texel skips
      // only its blend, since the stepping sits in the loop header.
      float r = pr.At(fx, py, p0.x, p0.y), g = pg.At(fx, py, p0.x, p0.y), b = pb.At(fx, py, p0.x, p0.y),
            al = pa.At(fx, py, p0.x, p0.y);
      auto byte = [](float f) { return std::clamp(static_cast<int>(f + 0.5f), 0, 255); };
      for (int x = x0; x < x1; ++x, iu += du, iv += dv, r += pr.dx, g += pg.dx, b += pb.dx, al += pa.dx) {
        const std::uint32_t t = texel(iu, iv);
        if (!(t >> 24)) continue;
        row[x] = Over(row[x], Div255(static_cast<int>((t >> 16) & 255) * byte(r)),
                      Div255(static_cast<int>((t >> 8) & 255) * byte(g)), Div255(static_cast<int>(t & 255) * byte(b)),
                      Div255(static_cast<int>(t >> 24) * byte(al)));
      }
    }
  }
}

}  // namespace hurtle
