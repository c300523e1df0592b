#include "platform/render/FollowCamera.h"

#include <algorithm>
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

void FollowCamera::LookAround(float factor, Vec2 worldOffset) {
  if (factor > 0) playerZoom = std::clamp(playerZoom * factor, playerZoomMin, playerZoomMax);
  playerPan += worldOffset;  // limited by the next update, which knows the view's new size
}

void FollowCamera::UpdateCamera(Camera& camera, float dt) {
  const Vec3 own = transform().position();
  const SceneObject* t = target.get();
  const Vec2 goal = t ? t->transform().position().xy() : follow_;

  // The target's velocity from its path, smoothed; a new target (a fresh subject) starts still.
  if (t != lastTarget_ || snap_) {
    velocity_ = {};
    lastTarget_ = t;
  } else if (dt > 0) {
    Vec2 raw = (goal - lastGoal_) / dt;
    const float len = raw.Length();
    if (len > 80.f) raw = raw * (80.f / len);  // a teleport is not a speed
    const float k = DampFactor(0.25f, dt);
    velocity_ += (raw - velocity_) * k;
  }
  lastGoal_ = goal;

  const float speed = velocity_.Length();
  const float wanted = closeZoom + (wideZoom - closeZoom) * math::Clamp01(speed / std::max(wideSpeed, 1e-3f));
  if (zoom_ <= 0 || snap_) zoom_ = wanted;
  else zoom_ += (wanted - zoom_) * DampFactor(zoomDamping, dt);
  camera.orthographicSize = orthographicSize * zoom_ * playerZoom;
  const Vec2 half = camera.halfExtents();

  // Lead along the motion, then ease towards the target placed at its anchor.
  Vec2 lead = velocity_ * lookAheadTime;
  lead = {std::clamp(lead.x, -half.x * lookAhead, half.x * lookAhead), std::clamp(lead.y, -half.y * lookAhead, half.y * lookAhead)};
  const Vec2 anchored = goal - Vec2{screenAnchor.x * half.x, screenAnchor.y * half.y};
  const Vec2 aim = anchored + lead;
  if (snap_) {
    follow_ = t ? aim : own.xy();
    snap_ = false;
  } else {
    follow_.x += (aim.x - follow_.x) * DampFactor(xDamping, dt);
    follow_.y += (aim.y - follow_.y) * DampFactor(yDamping, dt);
  }
  if (t) {
    // However fast the target goes (a blast), it stays inside the margins, or as far out as its
    // anchor asks; the view eases there with its damping.
    const float keepX = std::max(1.f - margin, std::fabs(screenAnchor.x)) * half.x;
    const float keepY = std::max(1.f - margin, std::fabs(screenAnchor.y)) * half.y;
    follow_ = {std::clamp(follow_.x, goal.x - keepX, goal.x + keepX), std::clamp(follow_.y, goal.y - keepY, goal.y + keepY)};
    // However far the player looks, the target stays inside the view.
    const Vec2 lo = goal - half * 0.9f - follow_, hi = goal + half * 0.9f - follow_;
    playerPan = {std::clamp(playerPan.x, lo.x, hi.x), std::clamp(playerPan.y, lo.y, hi.y)};
  }
  const Vec2 at = confiner().Confine(follow_ + playerPan, half);
  transform().SetPosition(Vec3(at, own.z));
  camera.transform().SetPosition(Vec3(at, camera.transform().position().z));
}

}  // namespace hurtle
