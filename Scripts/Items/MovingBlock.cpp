/*
 * Moves the block's transform directly: OnCreate saves the start position and starts the delay,
 * then OnFrame chooses the target by state and MoveToward takes one step. _timeElapsed is the
 * curve time of the current leg and restarts at each turn. Nothing here leaves the stopped state,
 * so the block moves only if _currentState is set to a leg from outside.
 */
#include "Scripts/Items/MovingBlock.h"

#include "Scripts/Items/ItemMath.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void MovingBlock::OnCreate() {
  SceneObject* block = _block.get();
  if (!block) return;
  // Set only if the block exists at creation; one assigned later has no saved start position and
  // stays idle.
  _canWork = true;
  _savedPosition = block->transform().position();
  StartRoutine(WaitStartDelay());
}

Routine MovingBlock::WaitStartDelay() {
  co_await WaitSeconds{_startDelay};
  _startDelayIsOver = true;
}

bool MovingBlock::MoveToward(Transform& block, Vec3 target) {
  // Clamped so that the curve can neither overshoot the target nor push the block away from it.
  float k = math::Clamp01(_curve.Evaluate(_timeElapsed));
  Vec3 p = block.position();
  // The fraction applies to the way that is left, not to the whole leg: with k at 0.5, a block 8
  // units away is at 4, 2, then 1 after three frames.
  block.SetPosition(p + (target - p) * k);
  _timeElapsed += _timeStep;
  return ItemMath::SqrDistance(block.position(), target) < ItemMath::kArrivedSqrDistance;
}

void MovingBlock::OnFrame() {
  if (!_canWork || !_startDelayIsOver) return;
  SceneObject* block = _block.get();
  if (!block) return;
  Transform& t = block->transform();
  SceneObject* destination = _destination.get();
  // Without a destination the block is its own target, so the forward leg arrives in its first
  // frame.
  const Vec3 target = destination ? destination->transform().position() : t.position();
  // At speed 50 and 0.02 s per frame the step is 0.01, so the curve runs from 0 to 1 in about 100
  // frames.
  _timeStep = time().deltaTime() * 0.01f * _movingSpeed;
  switch (_currentState) {
    case MoveState::forward:
      if (MoveToward(t, target)) {
        // A non-cycling block keeps its curve time: it stays stopped anyway.
        if (_cycled) {
          _currentState = MoveState::back;
          _timeElapsed = 0;
        } else {
          _currentState = MoveState::stopped;
        }
      }
      break;
    case MoveState::back:
      if (MoveToward(t, _savedPosition)) {
        _currentState = MoveState::forward;
        _timeElapsed = 0;
      }
      break;
    case MoveState::stopped: break;
  }
}

void MovingBlock::Register(TypeRegistry& r) {
  r.RegisterEnum<MoveState>("MovingBlock.MoveState",
                            {{"stopped", MoveState::stopped}, {"forward", MoveState::forward}, {"back", MoveState::back}});
  r.Register<MovingBlock>("MovingBlock")
      .Field("_block", &MovingBlock::_block)
      .Field("_destination", &MovingBlock::_destination)
      .Field("_curve", &MovingBlock::_curve)
      .Field("_cycled", &MovingBlock::_cycled)
      .Field("_movingSpeed", &MovingBlock::_movingSpeed)
      .Field("_startDelay", &MovingBlock::_startDelay)
      .Field("_currentState", &MovingBlock::_currentState);
}
