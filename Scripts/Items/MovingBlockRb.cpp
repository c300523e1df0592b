#include "Scripts/Items/MovingBlockRb.h"

#include <cmath>

#include "Scripts/Items/ItemMath.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

namespace {
// Two rotations whose quaternions have a dot product above this are the same.
constexpr float kSameRotationDot = 0.999999f;

// The normalised linear blend of the two rotations' quaternions, the short way round, as an angle.
float BlendAngle(float from, float to, float f) {
  float half = math::DeltaAngle(from, to) / kDegPerRad * 0.5f;
  return from + 2.f * std::atan2(f * std::sin(half), (1 - f) + f * std::cos(half)) * kDegPerRad;
}

// |dot| of two rotations about z: the cosine of half the angle between them.
float RotationDot(float a, float b) { return std::cos(math::DeltaAngle(a, b) / kDegPerRad * 0.5f); }
}  // namespace

void MovingBlockRb::OnCreate() {
  SceneObject* block = _block.get();
  if (!block) return;
  _canWork = true;
  _savedPosition = block->transform().position();
  _savedRotation = block->transform().angle();
  _blockRb = block->GetComponent<RigidBody>();
  StartRoutine(WaitStartDelay());
}

Routine MovingBlockRb::WaitStartDelay() {
  co_await WaitSeconds{_startDelay};
  _startDelayIsOver = true;
}

// A leg started from a stop begins at its own start: a block that already stands where the leg
// ends stays put (a second key would otherwise slam an open door shut and open it again).
void MovingBlockRb::StartMovingForward() {
  if (_currentState == MoveState::stopped && StandsAt(true)) return;
  _currentState = MoveState::forward;
}

void MovingBlockRb::StartMovingBack() {
  if (_currentState == MoveState::stopped && StandsAt(false)) return;
  _currentState = MoveState::back;
}

bool MovingBlockRb::StandsAt(bool destination) const {
  const SceneObject* block = _block.get();
  if (!block) return false;
  const SceneObject* target = _destination.get();
  const Transform& t = block->transform();
  const Vec3 position = destination ? (target ? target->transform().position() : t.position()) : _savedPosition;
  const float angle = destination ? (target ? target->transform().angle() : t.angle()) : _savedRotation;
  return ItemMath::SqrDistance(t.position(), position) < ItemMath::kArrivedSqrDistance &&
         RotationDot(t.angle(), angle) > kSameRotationDot;
}

void MovingBlockRb::InstantlyBack() {
  SceneObject* block = _block.get();
  if (!block) return;
  _currentState = MoveState::stopped;
  _timeElapsed = 0;
  if (RigidBody* rb = _blockRb.get()) {
    rb->SetPosition(_savedPosition.xy());
    rb->SetRotation(_savedRotation);
  }
  block->transform().SetPosition(_savedPosition);
  block->transform().SetAngle(_savedRotation);
}

bool MovingBlockRb::Leg(Vec3 fromPosition, float fromAngle, Vec3 toPosition, float toAngle) {
  _timeElapsed += time().fixedDeltaTime();
  float f = _movingTime > 0 ? math::Clamp01(_timeElapsed / _movingTime) : 1.f;
  if (RigidBody* rb = _blockRb.get()) {
    rb->MovePosition((fromPosition + (toPosition - fromPosition) * f).xy());
    rb->MoveRotation(BlendAngle(fromAngle, toAngle, f));
  }
  // The pose is read back as the last step left it: arrival is seen one step after the last move.
  const Transform& t = _block->transform();
  return ItemMath::SqrDistance(t.position(), toPosition) < ItemMath::kArrivedSqrDistance && RotationDot(t.angle(), toAngle) > kSameRotationDot;
}

void MovingBlockRb::OnStep() {
  if (!_canWork || !_startDelayIsOver) return;
  SceneObject* block = _block.get();
  if (!block) return;
  SceneObject* destination = _destination.get();
  const Transform& target = destination ? destination->transform() : block->transform();
  const Vec3 destPosition = target.position();
  const float destAngle = target.angle();
  switch (_currentState) {
    case MoveState::stopped: _timeElapsed = 0; break;
    case MoveState::forward:
      if (Leg(_savedPosition, _savedRotation, destPosition, destAngle)) {
        _currentState = _cycled ? MoveState::back : MoveState::stopped;
        if (_cycled) _timeElapsed = 0;
      }
      break;
    case MoveState::back:
      if (Leg(destPosition, destAngle, _savedPosition, _savedRotation)) {
        _currentState = _cycled ? MoveState::forward : MoveState::stopped;
        if (_cycled) _timeElapsed = 0;
      }
      break;
  }
}

void MovingBlockRb::Register(TypeRegistry& r) {
  r.RegisterEnum<MoveState>("MovingBlockRb.MoveState",
                            {{"stopped", MoveState::stopped}, {"forward", MoveState::forward}, {"back", MoveState::back}});
  r.Register<MovingBlockRb>("MovingBlockRb")
      .Field("_block", &MovingBlockRb::_block)
      .Field("_destination", &MovingBlockRb::_destination)
      .Field("_curve", &MovingBlockRb::_curve)
      .Field("_cycled", &MovingBlockRb::_cycled)
      .Field("_startDelay", &MovingBlockRb::_startDelay)
      .Field("_movingTime", &MovingBlockRb::_movingTime)
      .Field("_currentState", &MovingBlockRb::_currentState)
      .Operation("StartMovingForward", &MovingBlockRb::StartMovingForward)
      .Operation("StartMovingBack", &MovingBlockRb::StartMovingBack)
      .Operation("InstantlyBack", &MovingBlockRb::InstantlyBack);
}
