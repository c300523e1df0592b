#pragma once
/// A virtual camera that follows a target with x and y damping and an orthographic size, and keeps
/// the view inside a confining polygon. Each frame (Renderer::OnLateFrame) it moves its own object
/// and the main camera to the result and sets the main camera's size.
///
/// The confining polygon is given in the local space of an object (a level root); its world outline
/// is computed once and cached, so after the object moves or the outline changes call
/// InvalidateCache (or set a new shape).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Confiner.h"

namespace hurtle {

class Camera;

class FollowCamera : public Component {
 public:
  // Designer fields.
  Ref<SceneObject> target;
  /// Rough seconds to catch up with the target along x and y; 0 follows at once.
  float xDamping = 1, yDamping = 1;
  /// Half the view's height in world units, given to the main camera.
  float orthographicSize = 8;
  /// Object whose local space confinerPoints are in (none: world space).
  Ref<SceneObject> confinerObject;
  /// Confining outline; fewer than three points: no confinement.
  std::vector<Vec2> confinerPoints;

  /// Follows `t`'s object (nullptr: stop following, stay where it is).
  void SetTarget(Transform* t);
  void SetConfiningShape(SceneObject* space, std::vector<Vec2> localPoints);
  /// Forgets the cached world outline; the next frame computes it again.
  void InvalidateCache() { cacheValid_ = false; }
  /// The next update jumps to the target without damping (done on the first update anyway).
  void SnapToTarget() { snap_ = true; }

  /// Moves the scene's main camera with its first enabled follow camera, by the frame's game time.
  /// The renderer calls it in OnLateFrame; a headless run without a renderer may call it itself.
  static void UpdateMainCamera(Scene& scene);
  /// One follow step of `dt` game seconds; moves this object and `camera`.
  void UpdateCamera(Camera& camera, float dt);
  /// The cached world outline (built on demand).
  const Confiner& confiner();

  ~FollowCamera() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Confiner confiner_;
  bool cacheValid_ = false;
  bool snap_ = true;
  Vec2 follow_;  // damped target position before confinement
};

}  // namespace hurtle
