#pragma once
/// A subject shot from a bow or slingshot: touch the grip area (layer "PressZone", tag
/// "PressPosition"), drag away and let go. The flying parts get an impulse opposite to the drag,
/// which counts up to 5 units; a line from the finger to the shot body shows the pull, red to green.
/// One shot per subject. It reads the primary pointer itself; there is no control canvas.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class Camera;
class LineRenderer;
class RigidBody;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class SubjectPusher;

class BowShooter : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::RigidBody> _rigidbodyToShoot;
  hurtle::Ref<hurtle::SceneObject> _textTake;
  hurtle::Ref<hurtle::SceneObject> _directionArrow;
  float _forceMultiplier = 0;  // impulse per unit of draw
  std::string _shotSound;       // optional: played at the shot

  // Set by code.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<SubjectPusher> _subjectPusher;
  hurtle::Ref<hurtle::LineRenderer> _lineRenderer;
  hurtle::Ref<hurtle::Camera> _camera;
  hurtle::Vec3 _mousePosClick{};
  hurtle::Vec3 _rbPosition{};
  hurtle::Vec2 _direction{};
  bool _pauseIsOver = false;
  bool _pressed = false;
  bool _pushed = false;

  static constexpr float kMaxDraw = 5;        // world units
  static constexpr float kStartPause = 0.5f;  // game seconds before input counts
  static constexpr float kRayLength = 100;

  /// The pull of the current draw, 0..1, and the line colour it gives.
  static float Pull(hurtle::Vec2 direction);
  static hurtle::Color PullColor(float t) { return {1 - t, t, 0, 1}; }

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  hurtle::Routine WaitBeforeInput();
  hurtle::Vec3 PointerInWorld() const;
  void Grab();
  void Draw();
  void Shoot();
};
