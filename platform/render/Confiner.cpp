/*
 * Finds where a view's centre may lie so that the view stays within an outline. SetPath stores the
 * outline counter-clockwise with its bounds, and Confine relies on that winding to tell the outer
 * side of each edge. Confine cuts a rectangle of candidate centres by one half-plane per edge,
 * then takes the point of what remains that is nearest to the wish. Contains checks a finished
 * view separately, against the outline itself.
 */
#include "platform/render/Confiner.h"

#include <cmath>
#include <limits>

#include "platform/render/Shapes.h"

namespace hurtle {

namespace {

// Keeps the part of `poly` where dot(n, p) <= d.
void ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float d, std::vector<Vec2>& out) {
  out.clear();
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    const float dp = Vec2::Dot(n, p) - d, dq = Vec2::Dot(n, q) - d;
    if (dp <= 0) out.push_back(p);
    // The signs differ here, so the divisor is never zero; dp = -1 and dq = 3 put the cut a
    // quarter of the way from p to q.
    if ((dp <= 0) != (dq <= 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
  }
}

Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  const float t = len2 > 0 ? math::Clamp01(Vec2::Dot(p - a, ab) / len2) : 0.f;
  return a + ab * t;
}

// Needs counter-clockwise order; a point on an edge counts as inside.
bool InsideConvex(const std::vector<Vec2>& ccw, Vec2 p) {
  for (std::size_t i = 0; i < ccw.size(); ++i)
    if (Vec2::Cross(ccw[(i + 1) % ccw.size()] - ccw[i], p - ccw[i]) < 0) return false;
  return true;
}

// Whether segment ab passes through the open box (lo, hi).
bool SegmentCrossesBox(Vec2 a, Vec2 b, Vec2 lo, Vec2 hi) {
  // Liang-Barsky clipping: t0..t1 is the part of the segment still inside after each side. A
  // segment that only touches the border leaves no length and does not count.
  float t0 = 0, t1 = 1;
  const Vec2 d = b - a;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] <= 0) return false;
      continue;
    }
    const float r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 >= t1) return false;
  }
  return true;
}

}  // namespace

void Confiner::SetPath(std::vector<Vec2> points) {
  path_ = std::move(points);
  if (path_.size() < 3) return;
  if (shapes::SignedArea(path_) < 0) std::reverse(path_.begin(), path_.end());
  min_ = max_ = path_[0];
  convex_ = true;
  for (std::size_t i = 0; i < path_.size(); ++i) {
    const Vec2 p = path_[i];
    min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
    max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
    const Vec2 a = path_[(i + path_.size() - 1) % path_.size()], b = path_[(i + 1) % path_.size()];
    // In a counter-clockwise outline a right turn is a dent; the tolerance lets nearly straight
    // corners pass.
    if (Vec2::Cross(p - a, b - p) < -1e-6f) convex_ = false;
  }
}

Vec2 Confiner::Confine(Vec2 desired, Vec2 half) const {
  if (empty()) return desired;
  const Vec2 centre = (min_ + max_) * 0.5f, boundsHalf = (max_ - min_) * 0.5f;
  const bool centreX = half.x >= boundsHalf.x, centreY = half.y >= boundsHalf.y;
  // Capped at the bounds, since a larger half size would leave no room: half width 8 in bounds of
  // half width 5 is treated as 5 and centred.
  const Vec2 h{std::min(half.x, boundsHalf.x), std::min(half.y, boundsHalf.y)};
  if (centreX) desired.x = centre.x;
  if (centreY) desired.y = centre.y;

  // Centres allowed by each edge: the view's support along the edge's outward normal must stay
  // behind the edge. The small slack keeps the region from vanishing when the view fits exactly.
  constexpr float kSlack = 1e-4f;
  const Vec2 big = boundsHalf + h + Vec2{1, 1};
  // Counter-clockwise and larger than the bounds; clipping keeps the order, which InsideConvex
  // needs below.
  std::vector<Vec2> region = {centre - big, {centre.x + big.x, centre.y - big.y}, centre + big,
                              {centre.x - big.x, centre.y + big.y}};
  std::vector<Vec2> next;
  for (std::size_t i = 0; i < path_.size() && region.size() >= 3; ++i) {
    const Vec2 p = path_[i], q = path_[(i + 1) % path_.size()];
    const Vec2 e = q - p;
    const float len = e.Length();
    // Repeated points give an edge without direction, and dividing by its length would spoil the
    // normal.
    if (len < 1e-6f) continue;
    const Vec2 n{e.y / len, -e.x / len};
    // A floor from (0, 0) to (10, 0) has n = (0, -1); with h.y = 2 this allows centres from y =
    // 1.9999 up.
    const float d = Vec2::Dot(n, p) - (h.x * std::fabs(n.x) + h.y * std::fabs(n.y)) + kSlack;
    ClipHalfPlane(region, n, d, next);
    region.swap(next);
  }

  Vec2 out;
  if (region.size() < 3) {
    // No centre keeps the view inside (a concave outline): stay within the bounds at least.
    out = {centreX ? centre.x : math::Clamp(desired.x, min_.x + h.x, max_.x - h.x),
           centreY ? centre.y : math::Clamp(desired.y, min_.y + h.y, max_.y - h.y)};
  } else if (InsideConvex(region, desired)) {
    out = desired;
  } else {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < region.size(); ++i) {
      const Vec2 c = ClosestOnSegment(desired, region[i], region[(i + 1) % region.size()]);
      const float d2 = (c - desired).SqrLength();
      if (d2 < best) {
        best = d2;
        out = c;
      }
    }
  }
  // The nearest point on a slanted border may have slid off the centred axis, so it is pinned
  // again.
  if (centreX) out.x = centre.x;
  if (centreY) out.y = centre.y;
  return out;
}

bool Confiner::ContainsPoint(Vec2 p) const {
  bool inside = false;
  for (std::size_t i = 0, j = path_.size() - 1; i < path_.size(); j = i++) {
    const Vec2 a = path_[i], b = path_[j];
    // Counting only one end of each edge as above handles shared corners once and skips level
    // edges, which would divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool Confiner::Contains(Vec2 centre, Vec2 half, float tolerance) const {
  if (empty()) return true;
  const Vec2 h{std::max(0.f, half.x - tolerance), std::max(0.f, half.y - tolerance)};
  const Vec2 lo = centre - h, hi = centre + h;
  const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (Vec2 c : corners)
    if (!ContainsPoint(c)) return false;
  // Corners alone are not enough: a dent can reach into the view between them.
  for (std::size_t i = 0; i < path_.size(); ++i)
    if (SegmentCrossesBox(path_[i], path_[(i + 1) % path_.size()], lo, hi)) return false;
  return true;
}

}  // namespace hurtle
