/*
 * Composes 2D poses up the parent chain on demand. No world value is cached, so each query walks
 * to the root. Setters for world values convert to parent space and store through the local
 * setters, which bump the version; moving a parent therefore leaves the versions of its children
 * unchanged.
 */
#include "platform/core/Transform.h"

#include "platform/core/SceneObject.h"

namespace hurtle {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  ++version_;
}
void Transform::SetLocalAngle(float degrees) {
  localAngle_ = degrees;
  ++version_;
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  ++version_;
}

Transform::Affine Transform::LocalMatrix() const {
  float r = localAngle_ / kDegPerRad, c = std::cos(r), s = std::sin(r);
  // The first two values are the image of the x axis, the next two that of the y axis. Angle 90
  // with scale (2, 1) gives about (0, 2) and (-1, 0).
  return {c * localScale_.x, s * localScale_.x, -s * localScale_.y, c * localScale_.y, localPosition_.x, localPosition_.y};
}

Transform::Affine Transform::WorldMatrix() const {
  Affine m = LocalMatrix();
  for (const Transform* p = parent(); p; p = p->parent()) {
    Affine q = p->LocalMatrix();
    // Parent times child. The right side is built completely before the assignment, so every term
    // reads the old m.
    m = {q.a * m.a + q.c * m.b, q.b * m.a + q.d * m.b, q.a * m.c + q.c * m.d,
         q.b * m.c + q.d * m.d, q.a * m.tx + q.c * m.ty + q.tx, q.b * m.tx + q.d * m.ty + q.ty};
  }
  return m;
}

Vec3 Transform::position() const {
  // Depth is a plain sum outside the 2D matrix; parent scale and rotation do not affect it.
  float z = localPosition_.z;
  for (const Transform* p = parent(); p; p = p->parent()) z += p->localPosition_.z;
  Affine m = WorldMatrix();
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  Vec2 local = p->InverseTransformPoint(world.xy());
  // World z 5 under a parent at z 2 is stored as 3.
  SetLocalPosition({local.x, local.y, world.z - p->position().z});
}

float Transform::angle() const {
  float a = localAngle_;
  bool flipped = false;
  for (const Transform* p = parent(); p; p = p->parent()) {
    if (p->localScale_.x * p->localScale_.y < 0) flipped = !flipped;
    a = (flipped ? -a : a) + p->localAngle_;
  }
  return a;
}

void Transform::SetAngle(float worldDegrees) {
  Transform* p = parent();
  if (!p) {
    SetLocalAngle(worldDegrees);
    return;
  }
  float pa = p->angle();
  Vec3 ps = p->lossyScale();
  bool flipped = ps.x * ps.y < 0;
  float local = worldDegrees - pa;
  SetLocalAngle(flipped ? -local : local);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent(); p; p = p->parent())
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

Vec2 Transform::right() const { return Vec2{1, 0}.Rotated(angle()); }
Vec2 Transform::up() const { return Vec2{0, 1}.Rotated(angle()); }

Vec2 Transform::TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Affine m = WorldMatrix();
  float det = m.a * m.d - m.b * m.c;
  // A scale of 0 on x or y leaves no inverse, so a default Vec2 is returned instead of dividing by
  // zero.
  if (std::fabs(det) < 1e-12f) return {};
  Vec2 q{world.x - m.tx, world.y - m.ty};
  // With scale 2 and offset (10, 0), world (14, 6) gives q = (4, 6), det = 4 and local (2, 3).
  return {(m.d * q.x - m.c * q.y) / det, (-m.b * q.x + m.a * q.y) / det};
}

}  // namespace hurtle
