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

// Convex hull (Andrew's monotone chain), counter-clockwise, collinear points dropped.
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
  if (pts.size() < 3) return {};
  std::vector<Vec2> h(2 * pts.size());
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
  return h;
}

float Area(const std::vector<Vec2>& ccw) {
  float a = 0;
  for (std::size_t i = 0; i < ccw.size(); ++i) a += Vec2::Cross(ccw[i], ccw[(i + 1) % ccw.size()]);
  return 0.5f * a;
}

bool Finite(const std::vector<Vec2>& pts) {
  return std::all_of(pts.begin(), pts.end(), [](Vec2 p) { return p.IsFinite(); });
}

// Drops points that follow too closely on the one before (and, for a loop, the last one that
// closes onto the first), as chain shapes require.
std::vector<Vec2> DropClose(const std::vector<Vec2>& pts, bool loop) {
  const float minSq = 1.01f * b2_linearSlop * b2_linearSlop;
  std::vector<Vec2> out;
  for (Vec2 p : pts)
    if (out.empty() || (p - out.back()).SqrLength() > minSq) out.push_back(p);
  while (loop && out.size() > 1 && (out.back() - out.front()).SqrLength() <= minSq) out.pop_back();
  return out;
}

}  // namespace

ShapeList::ShapeList(const Transform& source, Vec2 offset, Vec2 bodyPosition, float bodyRadians) {
  Vec2 o = source.TransformPoint(offset);
  Vec2 ex = source.TransformPoint(offset + Vec2{1, 0}) - o;
  Vec2 ey = source.TransformPoint(offset + Vec2{0, 1}) - o;
  float c = std::cos(bodyRadians), s = std::sin(bodyRadians);
  auto toBody = [&](Vec2 v) { return Vec2{c * v.x + s * v.y, -s * v.x + c * v.y}; };
  Vec2 ax = toBody(ex), ay = toBody(ey), t = toBody(o - bodyPosition);
  a_ = ax.x, b_ = ax.y, c_ = ay.x, d_ = ay.y, tx_ = t.x, ty_ = t.y;
  radiusScale_ = std::max(ex.Length(), ey.Length());
}

ShapeList::~ShapeList() = default;

Vec2 ShapeList::Map(Vec2 p) const { return {a_ * p.x + c_ * p.y + tx_, b_ * p.x + d_ * p.y + ty_}; }

bool ShapeList::AddConvex(const std::vector<Vec2>& local) {
  std::vector<Vec2> pts;
  for (Vec2 p : local) {
    Vec2 q = Map(p);
    bool unique = std::none_of(pts.begin(), pts.end(), [&](Vec2 r) { return (q - r).SqrLength() < kWeld * kWeld; });
    if (unique) pts.push_back(q);
  }
  if (!Finite(pts)) return false;
  std::vector<Vec2> hull = Hull(std::move(pts));
  if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices || Area(hull) <= kMinArea) return false;
  b2Vec2 v[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < hull.size(); ++i) v[i] = b2::To(hull[i]);
  auto shape = std::make_unique<b2PolygonShape>();
  shape->Set(v, static_cast<int32>(hull.size()));
  shapes_.push_back(std::move(shape));
  return true;
}

void ShapeList::AddBox(Vec2 center, Vec2 size, float degrees) {
  Vec2 hx = Vec2{size.x * 0.5f, 0}.Rotated(degrees), hy = Vec2{0, size.y * 0.5f}.Rotated(degrees);
  AddConvex({center - hx - hy, center + hx - hy, center + hx + hy, center - hx + hy});
}

void ShapeList::AddCircle(Vec2 center, float radius) {
  Vec2 p = Map(center);
  float r = radius * radiusScale_;
  if (!p.IsFinite() || !std::isfinite(r) || r < kWeld) return;
  auto shape = std::make_unique<b2CircleShape>();
  shape->m_p = b2::To(p);
  shape->m_radius = r;
  shapes_.push_back(std::move(shape));
}

void ShapeList::AddChain(const std::vector<Vec2>& local, bool loop) {
  std::vector<Vec2> pts;
  pts.reserve(local.size());
  for (Vec2 p : local) pts.push_back(Map(p));
  if (!Finite(pts)) return;
  pts = DropClose(pts, loop);
  if (pts.size() < (loop ? 3u : 2u)) return;
  // Box2D's chains collide from their right side only; two chains running opposite ways make the
  // edge solid from both sides and keep the smooth sliding over inner vertices.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<b2Vec2> v;
    for (Vec2 p : pts) v.push_back(b2::To(p));
    if (pass == 1) std::reverse(v.begin(), v.end());
    auto shape = std::make_unique<b2ChainShape>();
    if (loop) {
      shape->CreateLoop(v.data(), static_cast<int32>(v.size()));
    } else {
      b2Vec2 prev = v[0] + (v[0] - v[1]), next = v.back() + (v.back() - v[v.size() - 2]);
      shape->CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
    }
    shapes_.push_back(std::move(shape));
  }
}

}  // namespace hurtle
