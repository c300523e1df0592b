#pragma once
/// Motor settings of hinge and wheel joints.
namespace hurtle {

struct JointMotor {
  /// Target speed, degrees per second, measured as the joint measures its angle (for a hinge: the
  /// connected body against this one, counter-clockwise).
  float motorSpeed = 0.f;
  /// The most torque the motor may use to reach it, kg·units²/s².
  float maxMotorTorque = 10000.f;
};

}  // namespace hurtle
