/*
 * Turns the stored suspension and motor settings into a Box2D wheel joint, converting degrees to
 * radians on the way. Setters store an accepted value first, so one made before the joint exists
 * is picked up by CreateNative. On a live joint, motor changes are applied in place, while a
 * suspension change rebuilds it.
 */
#include "platform/physics/WheelJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/B2Convert.h"

namespace hurtle {

namespace {
b2WheelJoint* Wheel(b2Joint* j) { return static_cast<b2WheelJoint*>(j); }
}  // namespace

b2Joint* WheelJoint::CreateNative(b2World& world, const Frame& f) {
  b2WheelJointDef d;
  d.bodyA = f.own;  // the chassis carries the axis
  d.bodyB = f.other;
  d.localAnchorA = b2::To(f.ownAnchor);
  d.localAnchorB = b2::To(f.otherAnchor);
  // The suspension angle is a world angle but Box2D wants the axis in chassis space: 90 with the
  // chassis at 30 degrees gives a local axis at 60.
  d.localAxisA = b2::To(Vec2{1, 0}.Rotated(suspension_.angle - b2::ToDegrees(f.ownAngle)));
  if (suspension_.frequency > 0.f)
    b2LinearStiffness(d.stiffness, d.damping, suspension_.frequency, suspension_.dampingRatio, d.bodyA, d.bodyB);
  d.enableMotor = useMotor_;
  d.motorSpeed = b2::ToRadians(motor_.motorSpeed);
  d.maxMotorTorque = motor_.maxMotorTorque;
  d.collideConnected = f.collideConnected;
  return world.CreateJoint(&d);
}

void WheelJoint::SetSuspension(JointSuspension s) {
  if (!std::isfinite(s.dampingRatio) || !std::isfinite(s.frequency) || !std::isfinite(s.angle)) {
    Log::Error("WheelJoint on {}: suspension is not finite; ignored", object().Path());
    return;
  }
  s.frequency = std::max(s.frequency, 0.f);
  s.dampingRatio = std::max(s.dampingRatio, 0.f);
  suspension_ = s;
  // Box2D fixes the axis at creation, so a new angle needs a new joint.
  if (joint_) Recreate();
}

void WheelJoint::SetUseMotor(bool on) {
  useMotor_ = on;
  if (joint_) Wheel(joint_)->EnableMotor(on);
}

void WheelJoint::SetMotor(JointMotor motor) {
  if (!CheckMotor(motor)) return;
  motor_ = motor;
  if (joint_) b2::SetMotor(*Wheel(joint_), motor);
}

float WheelJoint::jointSpeed() const { return joint_ ? b2::ToDegrees(Wheel(joint_)->GetJointAngularSpeed()) : 0.f; }

}  // namespace hurtle
