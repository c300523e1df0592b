/*
 * Splits an outline in passes over one cleaned copy of its points: weld and straighten, validate,
 * clip ears, merge. After cleaning, the passes hand on indices into that copy, and Decompose turns
 * them back into coordinates at the very end. WhyNotSimple shares the cleaning and the check with
 * Decompose, so an outline it accepts can still fail only in the triangulation. The ear, triangle
 * and convexity tests all take left turns as convex, which is why the winding is settled before
 * them.
 */
#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace hurtle {

namespace {

// The two vectors run in parallel: whatever Clean adds to or removes from one it must do to the
// other, or Check would name the wrong edges.
struct Cleaned {
  std::vector<Vec2> points;
  std::vector<int> source;  // index of each point in the caller's path
};

// Positive for a left turn at b, negative for a right turn, zero when going straight on or
// straight back.
float Turn(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - b); }

// Whether b is no real corner between a and c: straight on, or folding straight back (a spike).
bool Straight(Vec2 a, Vec2 b, Vec2 c) {
  // Scaling by both edge lengths makes this a limit on the sine of the turn, independent of the
  // outline's size. An edge of length zero gives 0 <= 0 and counts as straight.
  return std::fabs(Turn(a, b, c)) <= 1e-6f * (b - a).Length() * (c - b).Length();
}

// Merges points closer than the weld distance and drops corners that are no corners.
Cleaned Clean(const std::vector<Vec2>& path) {
  Cleaned c;
  const float weldSq = ConvexDecomposition::kMergeDistance * ConvexDecomposition::kMergeDistance;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Measured from the last point kept, not the last one read, so a run of tiny steps cannot
    // vanish whole: of x = 0, 0.002, 0.004 the middle one goes and 0.004 stays.
    if (!c.points.empty() && (path[i] - c.points.back()).SqrLength() < weldSq) continue;
    c.points.push_back(path[i]);
    c.source.push_back(static_cast<int>(i));
  }
  // The outline is closed, so a path that repeats its first point at the end loses the repeat
  // here.
  while (c.points.size() > 1 && (c.points.back() - c.points.front()).SqrLength() < weldSq) {
    c.points.pop_back();
    c.source.pop_back();
  }
  // Removing a corner gives its neighbours new edges, so the scan starts over after each removal.
  // Cutting off a spike's tip can leave two equal points, and the next scan drops one of them as
  // straight.
  for (bool changed = true; changed && c.points.size() >= 3;) {
    changed = false;
    const std::size_t n = c.points.size();
    for (std::size_t i = 0; i < n; ++i) {
      Vec2 a = c.points[(i + n - 1) % n], b = c.points[i], d = c.points[(i + 1) % n];
      if (Straight(a, b, d)) {
        c.points.erase(c.points.begin() + static_cast<std::ptrdiff_t>(i));
        c.source.erase(c.source.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  return c;
}

// Twice the signed area of abc: positive when c lies left of the line from a to b.
float Orient(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - a); }

// Only a bounding box test, so it is valid just for a p already known to lie on the line through a
// and b.
bool OnSegment(Vec2 a, Vec2 b, Vec2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Closed segments: touching counts.
bool SegmentsMeet(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
  float d1 = Orient(q1, q2, p1), d2 = Orient(q1, q2, p2), d3 = Orient(p1, p2, q1), d4 = Orient(p1, p2, q2);
  // A proper crossing: each segment has its ends strictly on opposite sides of the other. Touching
  // and collinear overlap give a zero and are left to the test below.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return (d1 == 0 && OnSegment(q1, q2, p1)) || (d2 == 0 && OnSegment(q1, q2, p2)) ||
         (d3 == 0 && OnSegment(p1, p2, q1)) || (d4 == 0 && OnSegment(p1, p2, q2));
}

// Returns an empty string for a usable outline. The raw path is tested for finite values first
// because the geometric tests after it mean nothing with NaN.
std::string Check(const std::vector<Vec2>& path, const Cleaned& c) {
  for (std::size_t i = 0; i < path.size(); ++i)
    if (!path[i].IsFinite()) return fmt::format("point {} is not a number", i);
  const std::size_t n = c.points.size();
  if (n < 3) return fmt::format("has {} distinct corners, needs at least 3", n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsMeet(c.points[i], c.points[(i + 1) % n], c.points[j], c.points[(j + 1) % n]))
        return fmt::format("edges {} and {} cross or touch", c.source[i], c.source[j]);
    }
  }
  if (std::fabs(ConvexDecomposition::SignedArea(c.points)) < 1e-6f) return "encloses no area";
  return {};
}

// Expects a counter-clockwise triangle. Points on its border count as inside, so a vertex that
// touches a candidate ear blocks it.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Orient(a, b, p) >= 0 && Orient(b, c, p) >= 0 && Orient(c, a, p) >= 0;
}

bool Convex(const std::vector<int>& poly, const std::vector<Vec2>& pts) {
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 a = pts[poly[(i + n - 1) % n]], b = pts[poly[i]], d = pts[poly[(i + 1) % n]];
    // Straight corners pass, within the same relative tolerance as in Straight, so a merged piece
    // may keep a vertex in the middle of a side.
    if (Turn(a, b, d) < -1e-6f * (b - a).Length() * (d - b).Length()) return false;
  }
  return true;
}

// Ear clipping of a counter-clockwise simple outline.
bool Triangulate(const std::vector<Vec2>& pts, std::vector<std::vector<int>>& tris) {
  std::vector<int> v(pts.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int>(i);
  // Each round cuts one corner off the ring, so n points give n - 2 triangles: a pentagon loses
  // two ears here and its last three points are added after the loop.
  while (v.size() > 3) {
    const std::size_t m = v.size();
    bool clipped = false;
    for (std::size_t k = 0; k < m && !clipped; ++k) {
      int a = v[(k + m - 1) % m], b = v[k], c = v[(k + 1) % m];
      if (Turn(pts[a], pts[b], pts[c]) <= 0) continue;  // reflex: no ear
      bool blocked = false;
      for (int p : v)
        if (p != a && p != b && p != c && InTriangle(pts[p], pts[a], pts[b], pts[c])) {
          blocked = true;
          break;
        }
      if (blocked) continue;
      tris.push_back({a, b, c});
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
    }
    // A full round without an ear would repeat forever, so give up; Decompose reports it.
    if (!clipped) return false;
  }
  tris.push_back(v);
  return true;
}

// Joins pieces across shared edges while the result stays convex and within the vertex limit.
void Merge(std::vector<std::vector<int>>& polys, const std::vector<Vec2>& pts, std::size_t maxVertices) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < polys.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < polys.size() && !merged; ++j) {
        const auto& p = polys[i];
        const auto& q = polys[j];
        // The union counts the two ends of the shared edge once: two triangles make 3 + 3 - 2 = 4
        // vertices.
        if (p.size() + q.size() - 2 > maxVertices) continue;
        for (std::size_t ei = 0; ei < p.size() && !merged; ++ei) {
          int a = p[ei], b = p[(ei + 1) % p.size()];
          for (std::size_t ej = 0; ej < q.size(); ++ej) {
            // Both pieces run counter-clockwise, so the edge they share appears in opposite
            // directions.
            if (q[ej] != b || q[(ej + 1) % q.size()] != a) continue;
            std::vector<int> u;
            // For p = 0 1 2 and q = 0 2 3 the shared edge is 2-0: p gives 0 1 2, q adds 3, and the
            // union is 0 1 2 3.
            for (std::size_t k = 0; k < p.size(); ++k) u.push_back(p[(ei + 1 + k) % p.size()]);  // b .. a
            for (std::size_t k = 2; k < q.size(); ++k) u.push_back(q[(ej + k) % q.size()]);      // after a .. before b
            if (Convex(u, pts)) {
              polys[i] = std::move(u);
              // j is greater than i, so the erase leaves the joined piece in place; the search
              // then restarts, as the indices have shifted.
              polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(j));
              merged = true;
            }
            break;
          }
        }
      }
    }
  }
}

}  // namespace

float ConvexDecomposition::SignedArea(const std::vector<Vec2>& path) {
  float a = 0;
  // The last point pairs with the first. A counter-clockwise unit square sums to 2 and halves to
  // 1; an empty path gives 0.
  for (std::size_t i = 0; i < path.size(); ++i) a += Vec2::Cross(path[i], path[(i + 1) % path.size()]);
  return 0.5f * a;
}

std::string ConvexDecomposition::WhyNotSimple(const std::vector<Vec2>& path) { return Check(path, Clean(path)); }

bool ConvexDecomposition::Decompose(const std::vector<Vec2>& path, std::vector<std::vector<Vec2>>& pieces,
                                    std::string* why, int maxVertices) {
  pieces.clear();
  Cleaned c = Clean(path);
  if (std::string reason = Check(path, c); !reason.empty()) {
    if (why) *why = reason;
    return false;
  }
  // Only the points are reversed. The source indices no longer match afterwards, so nothing below
  // may use them.
  if (SignedArea(c.points) < 0) std::reverse(c.points.begin(), c.points.end());
  std::vector<std::vector<int>> polys;
  if (!Triangulate(c.points, polys)) {
    if (why) *why = "could not be split into triangles (nearly touching edges?)";
    return false;
  }
  // With a limit of 3 no two triangles can join, and the plain triangulation comes out.
  Merge(polys, c.points, static_cast<std::size_t>(std::clamp(maxVertices, 3, kMaxVertices)));
  for (auto& poly : polys) {
    std::vector<Vec2> piece;
    for (int i : poly) piece.push_back(c.points[i]);
    pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace hurtle
