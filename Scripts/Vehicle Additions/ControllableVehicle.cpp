/*
 * Turns button callbacks into held flags that the frame and physics methods read. OnCreate finds
 * the canvas, wheels and hinge; OnEnable and OnDisable attach and detach the listeners. OnFrame
 * spins the hinge motor and bends the engine's pitch to its speed, while OnStep gives the tilting
 * impulses. The first press of any button also launches the subject, once. Losing the hinge ends
 * the motor part for good, but tilting goes on until _canRotate is cleared.
 */
#include "Scripts/Vehicle Additions/ControllableVehicle.h"

#include <fmt/format.h>

#include "Scripts/Controls/VehicleBackButton.h"
#include "Scripts/Controls/VehicleCanvas.h"
#include "Scripts/Controls/VehicleForwardButton.h"
#include "Scripts/Controls/VehicleTurnLeftButton.h"
#include "Scripts/Controls/VehicleTurnRightButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Vehicle Additions/SelfLaunch.h"
#include "platform/core/Math.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

namespace {
// Gives null when either the manager or its audio manager is missing, so callers need to test just
// one pointer.
AudioManager* Audio(const Ref<GameManager>& gm) { return gm ? gm->audioManager.get() : nullptr; }
}  // namespace

void ControllableVehicle::OnCreate() {
  _gameManager = GameManager::instance;
  if (GameManager* gm = _gameManager.get())
    if (SceneObject* canvas = gm->_canvasVehicleButtons.get()) _vehicleCanvas = canvas->GetComponentInChildren<VehicleCanvas>(true);
  _subjectPusher = GetComponent<SubjectPusher>();
  if (SceneObject* left = _leftWheel.get()) {
    _motorizedWheelHinge = left->GetComponent<HingeJoint>();
    _leftWheelRb = left->GetComponent<RigidBody>();
  }
  if (SceneObject* right = _rightWheel.get()) _rightWheelRb = right->GetComponent<RigidBody>();
}

void ControllableVehicle::OnEnable() {
  // Once the figure is reported in the air, tilting is over for this vehicle: nothing in the class
  // sets _canRotate back to true.
  _airListener = PartStatistic::OnRagdollIsOnAir.Add([this] { DisallowRotation(); });
  VehicleCanvas* canvas = _vehicleCanvas.get();
  if (!canvas) return;
  // OnDisable takes its listeners off this remembered canvas, so the ids go back to the buttons
  // that issued them even if _vehicleCanvas has changed by then.
  _listenedCanvas = canvas;
  if (auto* b = canvas->vehicleForwardButton.get())
    _forwardListener = b->OnForwardButtonPressed.Add([this](bool p) { ForwardButtonPressed(p); });
  if (auto* b = canvas->vehicleBackButton.get()) _backListener = b->OnBackButtonPressed.Add([this](bool p) { BackButtonPressed(p); });
  if (auto* b = canvas->vehicleTurnLeftButton.get())
    _turnLeftListener = b->OnTurnLeftButtonPressed.Add([this](bool p) { TurnLeftButtonPressed(p); });
  if (auto* b = canvas->vehicleTurnRightButton.get())
    _turnRightListener = b->OnTurnRightButtonPressed.Add([this](bool p) { TurnRightButtonPressed(p); });
}

void ControllableVehicle::OnDisable() {
  // Comes before the canvas check because OnEnable adds this listener even when there is no
  // canvas.
  PartStatistic::OnRagdollIsOnAir.Remove(_airListener);
  VehicleCanvas* canvas = _listenedCanvas.get();
  _listenedCanvas.reset();
  if (!canvas) return;
  if (auto* b = canvas->vehicleForwardButton.get()) b->OnForwardButtonPressed.Remove(_forwardListener);
  if (auto* b = canvas->vehicleBackButton.get()) b->OnBackButtonPressed.Remove(_backListener);
  if (auto* b = canvas->vehicleTurnLeftButton.get()) b->OnTurnLeftButtonPressed.Remove(_turnLeftListener);
  if (auto* b = canvas->vehicleTurnRightButton.get()) b->OnTurnRightButtonPressed.Remove(_turnRightListener);
}

void ControllableVehicle::OnStart() {
  // The start speed is only stored here. The hinge first receives it when OnFrame sees a held
  // drive button, and until then it decays like any idle speed.
  _jointMotor = JointMotor{_startMotorSpeed, kMaxMotorTorque};
  if (AudioManager* a = Audio(_gameManager)) {
    a->PlaySingle(_engineSound, _pitch);
    a->SetLoop(_engineSound, true);
  }
}

void ControllableVehicle::ForwardButtonPressed(bool pressed) {
  _movingForward = pressed;
  if (pressed) PrepareNextPush();
}

void ControllableVehicle::BackButtonPressed(bool pressed) {
  _movingBack = pressed;
  if (pressed) PrepareNextPush();
}

void ControllableVehicle::TurnLeftButtonPressed(bool pressed) {
  _pressedTurningLeft = pressed;
  if (pressed) PrepareNextPush();
}

void ControllableVehicle::TurnRightButtonPressed(bool pressed) {
  _pressedTurningRight = pressed;
  if (pressed) PrepareNextPush();
}

void ControllableVehicle::PrepareNextPush() {
  // The four buttons share this latch, so pressing a second one, or the same one again, doesn't
  // announce another launch.
  if (_startedMoving) return;
  GameManager* gm = _gameManager.get();
  SubjectPusher* pusher = _subjectPusher.get();
  SelfLaunch::WakeParts(gm, pusher);
  SelfLaunch::Announce(*this, gm, pusher, 5);
  _startedMoving = true;
}

// A hinge that is merely queued for destruction, or whose object is, already counts as gone, so
// OnFrame doesn't drive a joint that is about to disappear.
bool ControllableVehicle::HingeGone() const {
  const HingeJoint* h = _motorizedWheelHinge.get();
  return !h || h->broken() || h->destroyQueued() || h->object().destroyQueued();
}

void ControllableVehicle::OnFrame() {
  const float dt = time().deltaTime();
  // The change of motor speed for this frame: a multiplier of 300 and a frame of 0.02 s give 6
  // degrees per second.
  _movingSpeed = dt * _speedMultiplier;
  if (_motorizedWheelBroken) return;
  if (HingeGone()) {
    if (AudioManager* a = Audio(_gameManager)) a->Stop(_engineSound);
    // This flag makes later frames return early, so the sound is stopped once and the hinge isn't
    // dereferenced again.
    _motorizedWheelBroken = true;
    return;
  }
  HingeJoint& hinge = *_motorizedWheelHinge.get();
  if (_movingForward || _movingBack) {
    // Forward wins when both are held; the speed has no upper bound.
    _jointMotor.motorSpeed += _movingForward ? _movingSpeed : -_movingSpeed;
    // Moves the pitch a fraction dt of the way to its target. At 1100 degrees per second the
    // target is 2, so a pitch of 1 becomes 1.02 after a frame of 0.02 s; the clamp below then
    // holds it at 1.5. Driving backwards gives a negative target, which the clamp turns into a
    // pitch of 1.
    _pitch += (_jointMotor.motorSpeed / kPitchSpeedDivisor - _pitch) * math::Clamp01(dt);
    _pitch = math::Clamp(_pitch, 1.f, kMaxPitch);
    hinge.SetMotor(_jointMotor);
    hinge.SetUseMotor(true);
  } else {
    // The wheel rolls free; the stored speed decays and is kept, so driving resumes from it.
    hinge.SetUseMotor(false);
    // Each idle frame takes off a share equal to the physics step: with a step of 0.02, a speed of
    // 500 drops to 490.
    _jointMotor.motorSpeed -= _jointMotor.motorSpeed * math::Clamp01(time().fixedDeltaTime());
    // Shrinking by a share never quite reaches zero, so the last tenth of a degree per second is
    // cut off.
    if (_jointMotor.motorSpeed > -0.1f && _jointMotor.motorSpeed < 0.1f) _jointMotor.motorSpeed = 0;
    // The same cut for the pitch, which would otherwise creep towards 1 without settling there.
    if (_pitch < 1.02f) _pitch = 1;
    else _pitch += (1 - _pitch) * math::Clamp01(dt);
  }
  if (AudioManager* a = Audio(_gameManager)) a->ChangePitch(_engineSound, _pitch);
}

void ControllableVehicle::OnStep() {
  if (!_canRotate) return;
  const float s = time().fixedDeltaTime();
  // A turn needs its own side's wheel on the ground, and the body on the opposite side is lifted.
  // Left is tried first, but if its wheel is in the air a held right button still gets its chance.
  if (_pressedTurningLeft && CheckWheelIsOnGround(_leftWheelRb.get())) {
    // Scaled by the physics step and applied at every step while held: a multiplier of 100 with a
    // step of 0.02 gives an impulse of 2 each time.
    _rotateLeftSpeed = s * _rotateLeftMultiplier;
    if (RigidBody* part = _rightPart.get()) part->AddImpulse({0, _rotateLeftSpeed});
  } else if (_pressedTurningRight && CheckWheelIsOnGround(_rightWheelRb.get())) {
    _rotateRightSpeed = s * _rotateRightMultiplier;
    if (RigidBody* part = _leftPart.get()) part->AddImpulse({0, _rotateRightSpeed});
  }
}

bool ControllableVehicle::CheckWheelIsOnGround(const RigidBody* rbWheel) const {
  if (!rbWheel) return false;
  // The list is a mutable member so that this const check, run at each step of a held turn, can
  // reuse its storage.
  rbWheel->GetContacts(_contacts);
  for (const Collider* c : _contacts)
    if (c->tag() == "Ground" || c->tag() == "Gear") return true;
  return false;
}

// Ends the driving from outside: hiding the controls is skipped when none are shown, tilting is
// switched off for good, and the pusher may no longer accelerate motors. Hinge limits that were
// locked are given back too.
void ControllableVehicle::ProcessVehicleBrake() {
  GameManager* gm = _gameManager.get();
  if (gm && gm->currentControl != ActiveControl::empty) gm->EnableSubjectControl(ActiveControl::empty, 0);
  _canRotate = false;
  if (SubjectPusher* p = _subjectPusher.get()) {
    p->_canAccelerateMotors = false;
    p->RestoreAllHingeLimits();
  }
}

void ControllableVehicle::Register(TypeRegistry& r) {
  r.Register<ControllableVehicle>("ControllableVehicle")
      .Field("_leftWheel", &ControllableVehicle::_leftWheel)
      .Field("_rightWheel", &ControllableVehicle::_rightWheel)
      .Field("_engineSound", &ControllableVehicle::_engineSound)
      .Field("_leftPart", &ControllableVehicle::_leftPart)
      .Field("_rightPart", &ControllableVehicle::_rightPart)
      .Field("_startMotorSpeed", &ControllableVehicle::_startMotorSpeed)
      .Field("_speedMultiplier", &ControllableVehicle::_speedMultiplier)
      .Field("_rotateLeftMultiplier", &ControllableVehicle::_rotateLeftMultiplier)
      .Field("_rotateRightMultiplier", &ControllableVehicle::_rotateRightMultiplier)
      .Operation("ProcessVehicleBrake", &ControllableVehicle::ProcessVehicleBrake)
      .Check([](const ControllableVehicle& v, DecodeContext& ctx) {
        // The wheel's faults are tested in a chain, so only the first is reported, and the null
        // test guards the lookups after it. The right wheel and the two parts are checked
        // independently, so one pass can list several errors.
        const SceneObject* left = v._leftWheel.get();
        if (!left) ctx.Error("ControllableVehicle needs _leftWheel, the motorised wheel with its HingeJoint");
        else if (!left->GetComponent<HingeJoint>())
          ctx.Error(fmt::format("ControllableVehicle._leftWheel: the motorised wheel {} has no HingeJoint", left->Path()));
        else if (!left->GetComponent<RigidBody>())
          ctx.Error(fmt::format("ControllableVehicle._leftWheel: the motorised wheel {} has no RigidBody", left->Path()));
        const SceneObject* right = v._rightWheel.get();
        if (!right || !right->GetComponent<RigidBody>())
          ctx.Error("ControllableVehicle._rightWheel: needs the other wheel, an object with a RigidBody");
        if (!v._leftPart) ctx.Error("ControllableVehicle._leftPart: needs the body lifted when turning right");
        if (!v._rightPart) ctx.Error("ControllableVehicle._rightPart: needs the body lifted when turning left");
      });
}
