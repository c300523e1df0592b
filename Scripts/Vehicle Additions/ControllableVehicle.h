#pragma once
/// The driven vehicle: the four hold buttons spin its motorised (left) wheel up and down and tilt
/// it, the first press starts the push, and an engine sound follows the motor speed. Without its
/// wheel hinge (broken off or missing) the vehicle can no longer be driven.
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/physics/JointMotor.h"

namespace hurtle {
class Collider;
class HingeJoint;
class RigidBody;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class SubjectPusher;
class VehicleCanvas;

class ControllableVehicle : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::SceneObject> _leftWheel;   // the motorised wheel: hinge and rigid body
  hurtle::Ref<hurtle::SceneObject> _rightWheel;  // rigid body
  std::string _engineSound;
  hurtle::Ref<hurtle::RigidBody> _leftPart;   // lifted when turning right
  hurtle::Ref<hurtle::RigidBody> _rightPart;  // lifted when turning left
  float _startMotorSpeed = 0;       // degrees per second
  float _speedMultiplier = 0;       // motor speed gained or lost per second of holding
  float _rotateLeftMultiplier = 0;  // upward impulse per second of physics time
  float _rotateRightMultiplier = 0;

  // Set by code.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<VehicleCanvas> _vehicleCanvas;
  hurtle::Ref<SubjectPusher> _subjectPusher;
  hurtle::Ref<hurtle::HingeJoint> _motorizedWheelHinge;
  hurtle::Ref<hurtle::RigidBody> _leftWheelRb, _rightWheelRb;
  hurtle::JointMotor _jointMotor;
  bool _movingForward = false, _movingBack = false;
  bool _pressedTurningLeft = false, _pressedTurningRight = false;
  bool _startedMoving = false;
  bool _canRotate = true;
  float _movingSpeed = 0;
  float _rotateLeftSpeed = 0, _rotateRightSpeed = 0;
  float _pitch = 1;
  bool _motorizedWheelBroken = false;

  static constexpr float kMaxMotorTorque = 10000000;
  static constexpr float kPitchSpeedDivisor = 550;  // motor speed (degrees per second) of pitch 1
  static constexpr float kMaxPitch = 1.5f;

  void ForwardButtonPressed(bool pressed);
  void BackButtonPressed(bool pressed);
  void TurnLeftButtonPressed(bool pressed);
  void TurnRightButtonPressed(bool pressed);
  void DisallowRotation() { _canRotate = false; }
  /// For designer events of level objects: ends the driving (controls hidden, no tilt, no motors).
  void ProcessVehicleBrake();
  /// Whether a collider tagged "Ground" or "Gear" touches the wheel.
  bool CheckWheelIsOnGround(const hurtle::RigidBody* rbWheel) const;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnStep() override;

 private:
  void PrepareNextPush();
  bool HingeGone() const;
  hurtle::CallbackId _forwardListener = 0, _backListener = 0, _turnLeftListener = 0, _turnRightListener = 0;
  hurtle::Ref<VehicleCanvas> _listenedCanvas;
  hurtle::CallbackId _airListener = 0;
  mutable std::vector<hurtle::Collider*> _contacts;
};
