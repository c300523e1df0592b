#pragma once
/// A subject in a teleporting craft, launched with the fire button: the craft freezes the figure,
/// plays its attack, moves it to a random point of the level's teleport area, vanishes, and throws
/// the figure sideways and down with a spin, both scaled by the charge.
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class Animator;
class FollowCamera;
class RigidBody;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class SubjectPusher;
class SubjectStatistic;

class Teleport : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::Animator> _ufoAnimator;
  float _basePushForce = 0;      // impulse per body at full charge
  float _baseRotationForce = 0;  // angular impulse per body at full charge

  // Set by code.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<SubjectPusher> _subjectPusher;
  hurtle::Ref<SubjectStatistic> _subjectStatistic;
  hurtle::Ref<hurtle::SceneObject> _teleport;  // the craft
  hurtle::Ref<hurtle::SceneObject> _ragdoll;
  std::vector<hurtle::Ref<hurtle::RigidBody>> _partsForPushing;
  float _fillAmount = 0;
  hurtle::Vec2 _randomPosition{};
  hurtle::Ref<hurtle::FollowCamera> _transposer;

  static constexpr float kFreezeDelay = 0.1f, kMoveDelay = 0.5f, kThrowDelay = 0.4f;
  static constexpr float kCameraDamping = 0.3f;

  void TeleportAndProcessRagdoll(bool fireButtonReleased, float fillAmount);
  /// The throw of one body: sideways as drawn, never upwards. `drawn` is a point in the unit circle.
  static hurtle::Vec2 ThrowImpulse(hurtle::Vec2 drawn, float force);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::Vec2 DrawDestination() const;
  hurtle::Routine MakeRagdollStatic();
  hurtle::Routine AddForceAndRotation();
  hurtle::CallbackId _fireListener = 0;
};
