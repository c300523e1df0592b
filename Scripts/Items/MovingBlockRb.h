#pragma once
/// Drives a block's rigid body between its start pose and a destination pose in a fixed time, in
/// physics steps, as kinematic moves, so that it pushes the bodies it meets on the way.
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Math.h"

namespace hurtle {
class RigidBody;
class TypeRegistry;
}  // namespace hurtle

class MovingBlockRb : public hurtle::Component {
 public:
  enum class MoveState { stopped = 0, forward = 1, back = 2 };

  // Designer fields.
  hurtle::Ref<hurtle::SceneObject> _block;
  /// Pose (position and angle) at the end of the forward leg; without it the block stays put.
  hurtle::Ref<hurtle::SceneObject> _destination;
  /// Kept for the templates that set it; no leg reads it.
  hurtle::Curve _curve;
  bool _cycled = true;
  float _startDelay = 0;
  /// Seconds one leg takes.
  float _movingTime = 1;
  MoveState _currentState = MoveState::stopped;

  // Set by code.
  hurtle::Vec3 _savedPosition{};
  /// Degrees.
  float _savedRotation = 0;
  hurtle::Ref<hurtle::RigidBody> _blockRb;
  bool _canWork = false;
  bool _startDelayIsOver = false;
  /// Seconds into the current leg.
  float _timeElapsed = 0;

  /// Start a leg; neither resets the leg time, so a leg started midway continues from there. A
  /// stopped block that already stands where the leg ends stays where it is.
  void StartMovingForward();
  void StartMovingBack();
  /// Puts the block on its start pose at once and stops it.
  void InstantlyBack();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStep() override;

 private:
  /// Whether the block stands on the destination's pose (else on its start pose).
  bool StandsAt(bool destination) const;
  bool Leg(hurtle::Vec3 fromPosition, float fromAngle, hurtle::Vec3 toPosition, float toAngle);
  hurtle::Routine WaitStartDelay();
};
