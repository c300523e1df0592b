#pragma once
/// On the root of every subject: keeps it still until the launch, launches it (a force on chosen
/// parts, motors on the wheel hinges), locks and unlocks the ragdoll's hinge limits, and reports
/// the moment the ragdoll has come to rest.
#include <deque>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class RigidBody;
class HingeJoint;
class TypeRegistry;
}  // namespace hurtle
class PartStatistic;

class SubjectPusher : public hurtle::Component {
 public:
  /// Raised once per arming when the ragdoll has come to rest.
  static hurtle::Callback<> OnZeroRagdollSpeed;

  // designer
  hurtle::Ref<hurtle::SceneObject> ragdoll;
  hurtle::Ref<hurtle::SceneObject> _headTransform;
  hurtle::Ref<hurtle::SceneObject> firepoint;  // its up axis is the jump direction
  std::vector<hurtle::Ref<hurtle::RigidBody>> _partsForPushing;
  hurtle::Ref<hurtle::SceneObject> _directionArrow;
  float _forceMultiplier = 0;
  std::vector<hurtle::Ref<hurtle::HingeJoint>> _hingeJoints2D;
  float _startMotorSpeed = 0;
  float _wheelSize = 1;

  // set by code
  hurtle::Ref<hurtle::RigidBody> _headRigidbody;
  std::vector<hurtle::Ref<hurtle::RigidBody>> _allSubjectPartsRb;
  std::vector<hurtle::Ref<hurtle::RigidBody>> ragdollParts;
  std::vector<hurtle::Ref<PartStatistic>> _ragdollPartStatistics;
  std::vector<hurtle::Ref<hurtle::HingeJoint>> _allRagdollsHinges;
  struct AngleLimits {
    float lower = 0, upper = 0;
  };
  std::vector<AngleLimits> _allAngleSavedLimits;
  bool _hingesBlocked = false;
  struct MotorSettings {
    float speed = 0, maxTorque = 0;
  };
  MotorSettings _jointMotor;
  float _motorPercent = 0;
  bool _canAccelerateMotors = false;
  hurtle::Vec2 _defaultForceDirection{1, 0.4f};
  bool _canTestRagdollZeroSpeed = false;
  static constexpr float _speedValueToStop = 0.5f;
  /// A body jammed between colliders and its own hinges can shake in place every physics step
  /// with a velocity above `_speedValueToStop` while it goes nowhere. It counts as at rest too when,
  /// for the whole last `_stillWindow` seconds, it stayed within a box `_stillReach` units wide and
  /// high and its angle within a range of `_stillTurnDegrees`.
  static constexpr float _stillWindow = 1.f;
  static constexpr float _stillReach = 0.25f;
  static constexpr float _stillTurnDegrees = 15.f;
  /// A figure that a level keeps throwing or sweeping about may never come to rest; the push then
  /// ends this long after the rest test was armed, so the results window always opens.
  static constexpr float _longestRestTestSeconds = 60.f;

  void StartAllSubjectActions(float forcePercent);
  void SetDynamicAllSubjectParts(bool isDynamic);
  void BlockAllSubjectParts(bool isBlocked);
  void SaveAndBlockAllHingeLimits();
  void RestoreAllHingeLimits();
  hurtle::Routine DelayToTestZeroSpeed(bool canTest, float delayTime);
  void StopMotor();

  static void Register(hurtle::TypeRegistry& r);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnStep() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void PushParts(float p);
  void StartMotors(float p);
  void ApplyMotor();
  /// Where a ragdoll body was over the last window, sampled every frame while the rest test runs.
  struct BodySample {
    float time;
    hurtle::Vec2 position;
    float rotation;
  };
  /// Adds this frame's pose to every body's track.
  void TrackRagdollStillness();
  /// Slow enough, or gone nowhere over a whole window.
  bool BodyAtRest(std::size_t index) const;
  std::vector<std::deque<BodySample>> _bodyTracks;
  float _trackedSince = -1;
  hurtle::CallbackId _weakHitListener = 0, _stopperListener = 0;
};
