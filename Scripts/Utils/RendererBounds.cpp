/*
 * Finds an axis-aligned world box for a renderer by testing its concrete type and passing it to
 * the matching helper. The helpers feed points to a BoxBuilder, which holds nothing until the
 * first one arrives, so a renderer without points ends up without a box. Sprites go in as the
 * corners of a local box, meshes and lines point by point.
 */
#include "Scripts/Utils/RendererBounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Affine2.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace hurtle;

namespace {

// Starts with no box rather than one at zero, which would pull the world origin into each result.
class BoxBuilder {
 public:
  void Add(Vec2 p) {
    if (!box_) {
      box_ = Bounds{p, p};
      return;
    }
    box_->min = {std::min(box_->min.x, p.x), std::min(box_->min.y, p.y)};
    box_->max = {std::max(box_->max.x, p.x), std::max(box_->max.y, p.y)};
  }
  // The four corners of a local box, mapped to the world: a turned box covers more than its size.
  void AddLocalBox(const Affine2& toWorld, Vec2 lo, Vec2 hi) {
    Add(toWorld.Apply(lo));
    Add(toWorld.Apply({hi.x, lo.y}));
    Add(toWorld.Apply(hi));
    Add(toWorld.Apply({lo.x, hi.y}));
  }
  void Grow(float margin) {
    if (!box_) return;
    box_->min -= Vec2{margin, margin};
    box_->max += Vec2{margin, margin};
  }
  std::optional<Bounds> result() const { return box_; }

 private:
  std::optional<Bounds> box_;
};

std::optional<Bounds> SpriteBounds(const SpriteRenderer& s) {
  Vec2 half;
  switch (s.shape) {
    case SpriteShape::Rectangle:
    case SpriteShape::Capsule: half = {std::fabs(s.size.x) * 0.5f, std::fabs(s.size.y) * 0.5f}; break;
    // A circle's diameter is size.x alone; size.y has no effect.
    case SpriteShape::Circle: half = {std::fabs(s.size.x) * 0.5f, std::fabs(s.size.x) * 0.5f}; break;
    case SpriteShape::Image:
      if (!s.sprite) return std::nullopt;
      half = s.sprite->worldSize() * 0.5f;
      break;
    case SpriteShape::Polygon: {
      if (s.points.empty()) return std::nullopt;
      BoxBuilder local;
      for (Vec2 p : s.points) local.Add(p);
      BoxBuilder world;
      // The points are boxed locally and that box is then mapped, so a turned polygon can get more
      // than its exact extent. The empty check above is what allows result() to be dereferenced.
      world.AddLocalBox(Affine2::Of(s.transform()), local.result()->min, local.result()->max);
      return world.result();
    }
  }
  BoxBuilder world;
  // At scale 1, a 2 by 2 square turned by 45 degrees gives a box about 2.83 wide.
  world.AddLocalBox(Affine2::Of(s.transform()), -half, half);
  return world.result();
}

std::optional<Bounds> MeshBounds(const MeshRenderer& m) {
  const Mesh* mesh = m.mesh().get();
  if (!mesh || mesh->vertices.empty()) return std::nullopt;
  const Affine2 toWorld = Affine2::Of(m.transform());
  BoxBuilder world;
  for (const Vec3& v : mesh->vertices) world.Add(toWorld.Apply(v.xy()));
  return world.result();
}

std::optional<Bounds> LineBounds(const LineRenderer& l) {
  BoxBuilder world;
  for (const Vec3& p : l.points) world.Add(l.useWorldSpace ? p.xy() : l.transform().TransformPoint(p.xy()));
  // The points mark the line's middle, so half the wider end is added on all sides: widths 1 and
  // 0.1 add 0.5.
  world.Grow(std::max(l.startWidth, l.endWidth) * 0.5f);
  return world.result();
}

}  // namespace

std::optional<Bounds> RendererBounds::Of(const Renderable& renderer) {
  if (const auto* s = dynamic_cast<const SpriteRenderer*>(&renderer)) return SpriteBounds(*s);
  if (const auto* m = dynamic_cast<const MeshRenderer*>(&renderer)) return MeshBounds(*m);
  if (const auto* l = dynamic_cast<const LineRenderer*>(&renderer)) return LineBounds(*l);
  return std::nullopt;
}
