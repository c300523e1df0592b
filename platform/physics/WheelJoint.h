#pragma once
/// A wheel on a sprung axle. Unlike the other joints it sits on the chassis: this object's body is
/// the chassis and the connected body is the wheel, which turns freely (or by the motor) about the
/// connected anchor and slides along the suspension axis against a spring.
#include "platform/physics/Joint.h"
#include "platform/physics/JointMotor.h"

namespace hurtle {

struct JointSuspension {
  /// 0 (none) .. 1 (critical).
  float dampingRatio = 0.7f;
  /// Spring frequency in hertz; 0 lets the wheel slide freely along the axis.
  float frequency = 2.f;
  /// World angle of the suspension axis at creation, degrees (90: straight up and down).
  float angle = 90.f;
};

class WheelJoint final : public Joint {
 public:
  JointSuspension suspension() const { return suspension_; }
  void SetSuspension(JointSuspension suspension);
  /// The motor only acts while useMotor is set.
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  /// Motor speed: the wheel relative to the chassis, degrees per second.
  JointMotor motor() const { return motor_; }
  void SetMotor(JointMotor motor);
  /// Degrees per second of the wheel relative to the chassis.
  float jointSpeed() const;

 protected:
  b2Joint* CreateNative(b2World& world, const Frame& frame) override;
  const char* kindName() const override { return "WheelJoint"; }

 private:
  JointSuspension suspension_;
  bool useMotor_ = false;
  JointMotor motor_;
};

}  // namespace hurtle
