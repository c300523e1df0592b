#include "platform/physics/internal/ShapeList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/internal/B2Convert.h"

namespace hurtle {

namespace {

// Box2D welds polygon points closer than this and asserts on chain points closer than b2_linearSlop.
constexpr float kWeld = 0.5f * b2_linearSlop;
// Box2D asserts that a polygon's area exceeds FLT_EPSILON; stay well clear of it.
constexpr float kMinArea = 1e-5f;

float Cross(Vec2 o, Vec2 a, Vec2 b) { return Vec2::Cross(a - o, b - o); }

// Convex hull (Andrew's monotone chain) of `pts` (which it sorts) into `h`, counter-clockwise,
// collinear points dropped; `h` is empty for fewer than three points.
void Hull(std::vector<Vec2>& pts, std::vector<Vec2>& h) {
  h.clear();
  std::sort(pts.begin(), pts.end(), [](Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  if (pts.size() < 3) return;
  h.resize(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  h.resize(k - 1);
}

float Area(const std::vector<Vec2>& ccw) {
  float a = 0;
  for (std::size_t i = 0; i < ccw.size(); ++i) a += Vec2::Cross(ccw[i], ccw[(i + 1) % ccw.size()]);
  return 0.5f * a;
}

bool Finite(const std::vector<Vec2>& pts) {
  return std::all_of(pts.begin(), pts.end(), [](Vec2 p) { return p.IsFinite(); });
}

// Copies `pts` into `out` without the points that follow too closely on the one before (and, for
// a loop, the last one that closes onto the first), as chain shapes require.
void DropClose(const std::vector<Vec2>& pts, bool loop, std::vector<Vec2>& out) {
  const float minSq = 1.01f * b2_linearSlop * b2_linearSlop;
  out.clear();
  for (Vec2 p : pts)
    if (out.empty() || (p - out.back()).SqrLength() > minSq) out.push_back(p);
  while (loop && out.size() > 1 && (out.back() - out.front()).SqrLength() <= minSq) out.pop_back();
}

}  // namespace

ShapeList::ShapeList() = default;

ShapeList::ShapeList(const Transform& source, Vec2 offset, Vec2 bodyPosition, float bodyRadians) {
  Reset(source, offset, bodyPosition, bodyRadians);
}

ShapeList::~ShapeList() = default;

void ShapeList::Reset(const Transform& source, Vec2 offset, Vec2 bodyPosition, float bodyRadians) {
  Vec2 o = source.TransformPoint(offset);
  Vec2 ex = source.TransformPoint(offset + Vec2{1, 0}) - o;
  Vec2 ey = source.TransformPoint(offset + Vec2{0, 1}) - o;
  float c = std::cos(bodyRadians), s = std::sin(bodyRadians);
  auto toBody = [&](Vec2 v) { return Vec2{c * v.x + s * v.y, -s * v.x + c * v.y}; };
  Vec2 ax = toBody(ex), ay = toBody(ey), t = toBody(o - bodyPosition);
  a_ = ax.x, b_ = ax.y, c_ = ay.x, d_ = ay.y, tx_ = t.x, ty_ = t.y;
  radiusScale_ = std::max(ex.Length(), ey.Length());
  order_.clear();
  polygonCount_ = circleCount_ = chainCount_ = 0;
}

const b2Shape& ShapeList::shape(std::size_t i) const {
  const Entry& e = order_[i];
  switch (e.kind) {
    case Kind::Polygon: return polygons_[e.index];
    case Kind::Circle: return circles_[e.index];
    case Kind::Chain: break;
  }
  return *chains_[e.index];
}

Vec2 ShapeList::Map(Vec2 p) const { return {a_ * p.x + c_ * p.y + tx_, b_ * p.x + d_ * p.y + ty_}; }

bool ShapeList::AddConvex(const std::vector<Vec2>& local) { return AddConvex(local.data(), local.size()); }

bool ShapeList::AddConvex(const Vec2* local, std::size_t count) {
  std::vector<Vec2>& pts = points_;
  pts.clear();
  for (std::size_t i = 0; i < count; ++i) {
    Vec2 q = Map(local[i]);
    bool unique = std::none_of(pts.begin(), pts.end(), [&](Vec2 r) { return (q - r).SqrLength() < kWeld * kWeld; });
    if (unique) pts.push_back(q);
  }
  if (!Finite(pts)) return false;
  Hull(pts, hull_);
  const std::vector<Vec2>& hull = hull_;
  if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices || Area(hull) <= kMinArea) return false;
  b2Vec2 v[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < hull.size(); ++i) v[i] = b2::To(hull[i]);
  if (polygonCount_ == polygons_.size()) polygons_.emplace_back();
  b2PolygonShape& shape = polygons_[polygonCount_];
  shape.Set(v, static_cast<int32>(hull.size()));
  order_.push_back({Kind::Polygon, polygonCount_++});
  return true;
}

void ShapeList::AddBox(Vec2 center, Vec2 size, float degrees) {
  Vec2 hx = Vec2{size.x * 0.5f, 0}.Rotated(degrees), hy = Vec2{0, size.y * 0.5f}.Rotated(degrees);
  const Vec2 corners[] = {center - hx - hy, center + hx - hy, center + hx + hy, center - hx + hy};
  AddConvex(corners, 4);
}

void ShapeList::AddCircle(Vec2 center, float radius) {
  Vec2 p = Map(center);
  float r = radius * radiusScale_;
  if (!p.IsFinite() || !std::isfinite(r) || r < kWeld) return;
  if (circleCount_ == circles_.size()) circles_.emplace_back();
  b2CircleShape& shape = circles_[circleCount_];
  shape.m_p = b2::To(p);
  shape.m_radius = r;
  order_.push_back({Kind::Circle, circleCount_++});
}

b2ChainShape& ShapeList::NextChain() {
  if (chainCount_ == chains_.size()) chains_.push_back(std::make_unique<b2ChainShape>());
  b2ChainShape& shape = *chains_[chainCount_];
  shape.Clear();
  order_.push_back({Kind::Chain, chainCount_++});
  return shape;
}

void ShapeList::AddChain(const std::vector<Vec2>& local, bool loop) {
  std::vector<Vec2>& mapped = points_;
  mapped.clear();
  for (Vec2 p : local) mapped.push_back(Map(p));
  if (!Finite(mapped)) return;
  DropClose(mapped, loop, kept_);
  const std::vector<Vec2>& pts = kept_;
  if (pts.size() < (loop ? 3u : 2u)) return;
  // Box2D's chains collide from their right side only; two chains running opposite ways make the
  // edge solid from both sides and keep the smooth sliding over inner vertices.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<b2Vec2>& v = chainPoints_;
    v.clear();
    for (Vec2 p : pts) v.push_back(b2::To(p));
    if (pass == 1) std::reverse(v.begin(), v.end());
    b2ChainShape& shape = NextChain();
    if (loop) {
      shape.CreateLoop(v.data(), static_cast<int32>(v.size()));
    } else {
      b2Vec2 prev = v[0] + (v[0] - v[1]), next = v.back() + (v.back() - v[v.size() - 2]);
      shape.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
    }
  }
}

}  // namespace hurtle
