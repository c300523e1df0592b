#include "platform/render/FollowCamera.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/EnabledList.h"

namespace hurtle {

namespace {
// Fraction of the remaining distance covered in `dt`, such that 99% is covered after `damping` seconds.
float DampFactor(float damping, float dt) {
  if (damping <= 0) return 1.f;
  if (dt <= 0) return 0.f;
  return 1.f - std::exp(-4.605170f * dt / damping);
}
}  // namespace

FollowCamera::~FollowCamera() { EnabledList<FollowCamera>::Remove(this); }
void FollowCamera::OnEnable() { EnabledList<FollowCamera>::Add(this); }
void FollowCamera::OnDisable() { EnabledList<FollowCamera>::Remove(this); }

void FollowCamera::SetTarget(Transform* t) { target = t ? &t->object() : nullptr; }

void FollowCamera::SetConfiningShape(SceneObject* space, std::vector<Vec2> localPoints) {
  confinerObject = space;
  confinerPoints = std::move(localPoints);
  cacheValid_ = false;
}

const Confiner& FollowCamera::confiner() {
  if (!cacheValid_) {
    std::vector<Vec2> world = confinerPoints;
    if (SceneObject* space = confinerObject.get())
      for (Vec2& p : world) p = space->transform().TransformPoint(p);
    confiner_.SetPath(std::move(world));
    cacheValid_ = true;
  }
  return confiner_;
}

void FollowCamera::UpdateMainCamera(Scene& scene) {
  Camera* camera = Camera::Main(scene);
  if (!camera) return;
  for (FollowCamera* f : EnabledList<FollowCamera>::Items()) {
    if (&f->scene() != &scene) continue;
    f->UpdateCamera(*camera, scene.time().deltaTime());
    return;
  }
}

void FollowCamera::UpdateCamera(Camera& camera, float dt) {
  const Vec3 own = transform().position();
  const SceneObject* t = target.get();
  const Vec2 goal = t ? t->transform().position().xy() : follow_;
  if (snap_) {
    follow_ = t ? goal : own.xy();
    snap_ = false;
  } else {
    follow_.x += (goal.x - follow_.x) * DampFactor(xDamping, dt);
    follow_.y += (goal.y - follow_.y) * DampFactor(yDamping, dt);
  }
  camera.orthographicSize = orthographicSize;
  const Vec2 at = confiner().Confine(follow_, camera.halfExtents());
  transform().SetPosition(Vec3(at, own.z));
  camera.transform().SetPosition(Vec3(at, camera.transform().position().z));
}

}  // namespace hurtle
