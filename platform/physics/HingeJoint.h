#pragma once
/// A pin between this object's body and the connected body (or the world) at `anchor`, free to
/// turn, optionally limited and driven. The joint angle is the connected body's angle relative to
/// this body's, minus what it was when the joint was first created: limits are relative to that
/// pose. A limb's hinge sits on the limb with its parent part connected, so bending the limb
/// counter-clockwise makes the angle negative; the motor's speed is measured the same way (a
/// positive speed turns this body clockwise against the connected one: a wheel rolls to +x).
#include "platform/physics/Joint.h"
#include "platform/physics/JointMotor.h"

namespace hurtle {

/// Degrees relative to the pose at creation; min <= max (given the other way round they are swapped).
struct JointAngleLimits {
  float min = 0.f;
  float max = 0.f;
};

class HingeJoint final : public Joint {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointAngleLimits limits() const { return limits_; }
  void SetLimits(JointAngleLimits limits);
  /// The motor only acts while useMotor is set; giving motor settings does not switch it on.
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor motor() const { return motor_; }
  void SetMotor(JointMotor motor);

  /// Degrees, relative to the pose at creation (0 while the joint is not in the simulation).
  float jointAngle() const;
  /// Degrees per second of this body relative to the connected one.
  float jointSpeed() const;
  /// Torque the motor applied in the last step.
  float motorTorque() const;

 protected:
  b2Joint* CreateNative(b2World& world, const Frame& frame) override;
  const char* kindName() const override { return "HingeJoint"; }

 private:
  bool useLimits_ = false;
  JointAngleLimits limits_;
  bool useMotor_ = false;
  JointMotor motor_;
};

}  // namespace hurtle
