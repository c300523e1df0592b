#pragma once
/// Glides a block between its start position and a destination, frame by frame: each frame covers
/// the fraction of the remaining way that the curve gives at the leg's curve time, so a constant
/// curve value slows the block down as it nears the target.
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}

class MovingBlock : public hurtle::Component {
 public:
  enum class MoveState { stopped = 0, forward = 1, back = 2 };

  // Designer fields.
  /// The block that moves; without it the component does nothing.
  hurtle::Ref<hurtle::SceneObject> _block;
  /// Target of the forward leg; without it the block stays where it is.
  hurtle::Ref<hurtle::SceneObject> _destination;
  hurtle::Curve _curve;
  /// Back and forth for ever; otherwise stop at the destination.
  bool _cycled = true;
  /// Curve time advances by frame time × 0.01 × this per frame.
  float _movingSpeed = 0;
  /// Seconds after creation before the block may move.
  float _startDelay = 0;
  MoveState _currentState = MoveState::stopped;

  // Set by code.
  hurtle::Vec3 _savedPosition{};
  bool _canWork = false;
  bool _startDelayIsOver = false;
  float _timeStep = 0;
  float _timeElapsed = 0;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool MoveToward(hurtle::Transform& block, hurtle::Vec3 target);
  hurtle::Routine WaitStartDelay();
};
