/*
 * Cuts an outline into triangles by clipping one convex, empty corner at a time from a list of
 * point indices. Triangulate uses the sign of Area to put that list in counter-clockwise order,
 * which the tests in Snip and InsideTriangle depend on.
 */
#include "Scripts/Utils/Triangulator.h"

#include <algorithm>
#include <limits>

using hurtle::Vec2;

Triangulator::Triangulator(std::vector<Vec2> points) : mPoints(std::move(points)) {}

std::vector<int> Triangulator::Triangulate() const {
  std::vector<int> indices;
  const int n = static_cast<int>(mPoints.size());
  if (n < 3) return indices;

  // The working order always walks the outline counter-clockwise.
  std::vector<int> V(static_cast<std::size_t>(n));
  if (Area() > 0) {
    for (int v = 0; v < n; ++v) V[v] = v;
  } else {
    for (int v = 0; v < n; ++v) V[v] = (n - 1) - v;
  }

  int nv = n;
  // The allowance of failed tries is renewed after each ear, for the corners then left.
  int count = 2 * nv;
  for (int v = nv - 1; nv > 2;) {
    // Two full turns without an ear: the outline crosses itself.
    if (count-- <= 0) return indices;

    int u = v;
    if (nv <= u) u = 0;
    v = u + 1;
    if (nv <= v) v = 0;
    int w = v + 1;
    if (nv <= w) w = 0;

    if (Snip(u, v, w, nv, V)) {
      indices.push_back(V[u]);
      indices.push_back(V[v]);
      indices.push_back(V[w]);
      V.erase(V.begin() + v);
      --nv;
      count = 2 * nv;
    }
  }

  // Reversing the whole list also flips each triangle to clockwise. A counter-clockwise square 0,
  // 1, 2, 3 is clipped as 3 0 1, 1 2 3 and returned as 3 2 1, 1 0 3.
  std::reverse(indices.begin(), indices.end());
  return indices;
}

float Triangulator::Area() const {
  const int n = static_cast<int>(mPoints.size());
  float A = 0.0f;
  for (int p = n - 1, q = 0; q < n; p = q++) A += mPoints[p].x * mPoints[q].y - mPoints[q].x * mPoints[p].y;
  return A * 0.5f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& V) const {
  const Vec2 A = mPoints[V[u]];
  const Vec2 B = mPoints[V[v]];
  const Vec2 C = mPoints[V[w]];
  // denorm_min, not FLT_MIN: only a corner with no turn at all (or a reflex one) is refused.
  if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < std::numeric_limits<float>::denorm_min()) return false;
  for (int p = 0; p < n; ++p) {
    if (p == u || p == v || p == w) continue;
    if (InsideTriangle(A, B, C, mPoints[V[p]])) return false;
  }
  return true;
}

bool Triangulator::InsideTriangle(Vec2 A, Vec2 B, Vec2 C, Vec2 P) {
  const Vec2 a = C - B, b = A - C, c = B - A;
  const Vec2 bp = P - B, cp = P - C, ap = P - A;
  // Holds for counter-clockwise A, B, C only, where an inside point is left of all three edges;
  // Snip has refused other corners before it calls this.
  return Vec2::Cross(a, bp) >= 0.0f && Vec2::Cross(b, cp) >= 0.0f && Vec2::Cross(c, ap) >= 0.0f;
}
