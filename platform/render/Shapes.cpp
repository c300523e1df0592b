/*
 * Generates shape outlines as point lists, and index triples that fill them. A rounded rectangle
 * joins four quarter arcs, and a capsule is that rectangle at its largest radius. Convex outlines
 * can be filled by a fan around point 0, while concave ones need ear clipping, which first reads
 * the winding from the signed area. Nothing is kept between calls, and output vectors are cleared
 * before filling.
 */
#include "platform/render/Shapes.h"

#include <cmath>

namespace hurtle::shapes {

namespace {

// Appends steps + 1 points, both ends of the quarter turn included; steps must be above zero.
void Arc(Vec2 centre, float radius, float fromDeg, int steps, std::vector<Vec2>& out) {
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + 90.f * static_cast<float>(i) / static_cast<float>(steps)) / kDegPerRad;
    out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
}

// Expects a counter-clockwise triangle; a point on an edge counts as inside.
bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
  return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

}  // namespace

// Rounds down to a multiple of 4 so the four corners share evenly: 50 pixels give 30, then 28.
int SegmentsFor(float pixels) { return std::clamp(static_cast<int>(pixels * 0.6f), 12, 96) / 4 * 4; }

void RoundedRect(Vec2 size, float cornerRadius, int segments, std::vector<Vec2>& out) {
  out.clear();
  const Vec2 h = size * 0.5f;
  const float r = std::clamp(cornerRadius, 0.f, std::min(std::fabs(h.x), std::fabs(h.y)));
  if (r <= 1e-6f) {
    out = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    return;
  }
  // 28 segments give 7 steps, so 8 points per corner and 32 in all.
  const int steps = std::max(2, segments / 4);
  Arc({h.x - r, -h.y + r}, r, -90, steps, out);
  Arc({h.x - r, h.y - r}, r, 0, steps, out);
  Arc({-h.x + r, h.y - r}, r, 90, steps, out);
  Arc({-h.x + r, -h.y + r}, r, 180, steps, out);
}

void Circle(float radius, int segments, std::vector<Vec2>& out) {
  out.clear();
  const int n = std::max(8, segments);
  for (int i = 0; i < n; ++i) {
    const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
}

void Capsule(Vec2 size, int segments, std::vector<Vec2>& out) {
  RoundedRect(size, std::min(std::fabs(size.x), std::fabs(size.y)) * 0.5f, segments, out);
}

float SignedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += Vec2::Cross(p[j], p[i]);
  return p.empty() ? 0.f : a * 0.5f;
}

void Triangulate(const std::vector<Vec2>& outline, std::vector<int>& indices) {
  indices.clear();
  const int n = static_cast<int>(outline.size());
  if (n < 3) return;
  std::vector<int> v(static_cast<std::size_t>(n));
  const bool ccw = SignedArea(outline) > 0;
  // Clockwise input is walked backwards, so the ear test can assume counter-clockwise order while
  // the indices still refer to the caller's points.
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = ccw ? i : n - 1 - i;
  // Allows two passes without finding an ear, renewed after each cut, so an outline that cannot be
  // clipped still ends the loop.
  int guard = 2 * n;
  for (int i = 0; v.size() > 2 && guard > 0;) {
    const int m = static_cast<int>(v.size());
    const int ia = v[static_cast<std::size_t>((i + m - 1) % m)], ib = v[static_cast<std::size_t>(i % m)],
              ic = v[static_cast<std::size_t>((i + 1) % m)];
    const Vec2 a = outline[static_cast<std::size_t>(ia)], b = outline[static_cast<std::size_t>(ib)],
               c = outline[static_cast<std::size_t>(ic)];
    bool ear = Vec2::Cross(b - a, c - b) > 1e-12f;
    for (int k = 0; ear && k < m; ++k) {
      const int ik = v[static_cast<std::size_t>(k)];
      if (ik != ia && ik != ib && ik != ic && InTriangle(a, b, c, outline[static_cast<std::size_t>(ik)])) ear = false;
    }
    if (ear) {
      indices.insert(indices.end(), {ia, ib, ic});
      v.erase(v.begin() + (i % m));
      guard = 2 * static_cast<int>(v.size());
    } else {
      ++i;
      --guard;
    }
  }
}

void Fan(int count, std::vector<int>& indices) {
  indices.clear();
  for (int i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, i, i + 1});
}

}  // namespace hurtle::shapes
