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

  // Framing. The main camera shows orthographicSize × zoom, where zoom eases between closeZoom
  // (a target at rest, read large) and wideZoom (from wideSpeed units per second on), times the
  // player's own zoom. The target never leaves the inner part of the view that margin leaves
  // free, and the view leads the target along its motion by up to lookAhead of its half size.
  /// Fraction of the half view kept free at each side (0: the target may touch the edge).
  /// The defaults frame nothing: no margin, no zoom, no lead.
  float margin = 0.f;
  float closeZoom = 1.f, wideZoom = 1.f;
  float wideSpeed = 20.f;
  /// Seconds of motion the view leads by, and the lead's limit as a fraction of the half view.
  float lookAheadTime = 0.f, lookAhead = 0.35f;
  /// Rough seconds for the zoom to follow a change of speed.
  float zoomDamping = 0.8f;

  /// Where on the view the target should sit, in half sizes from the centre (-1 left edge,
  /// 1 right edge); (0, 0) centres it. The target still keeps the margin from the edges.
  Vec2 screenAnchor;
  /// The player's look around: a zoom factor (1 none) and a world offset, kept within
  /// playerZoomMin..playerZoomMax and (at each update) so that the target stays in view.
  float playerZoom = 1.f;
  Vec2 playerPan;
  static constexpr float playerZoomMin = 0.5f, playerZoomMax = 2.5f;
  /// Zooms by `factor` (above 1 shows more) and pans by `worldOffset`, within the limits above.
  void LookAround(float factor, Vec2 worldOffset);
  void ResetLookAround() {
    playerZoom = 1.f;
    playerPan = {};
  }
  /// The zoom in use now (without the player's part) and the target's smoothed velocity.
  float framingZoom() const { return zoom_; }
  Vec2 targetVelocity() const { return velocity_; }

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
  Vec2 follow_;  // damped view centre before the player's pan and confinement
  Vec2 lastGoal_, velocity_;
  const SceneObject* lastTarget_ = nullptr;
  float zoom_ = 0;  // 0: not eased yet
};

}  // namespace hurtle
