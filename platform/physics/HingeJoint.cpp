/*
 * Keeps the limit and motor settings in degrees and passes them to a Box2D revolute joint with the
 * sign flipped. Setters store the value first and then adjust a live joint in place, so a setting
 * made without one takes effect at the next creation.
 */
#include "platform/physics/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/B2Convert.h"

namespace hurtle {

namespace {
// The cast is unchecked: it relies on joint_ coming from CreateNative below, which makes revolute
// joints only.
b2RevoluteJoint* Revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
}  // namespace

b2Joint* HingeJoint::CreateNative(b2World& world, const Frame& f) {
  b2RevoluteJointDef d;
  Connect(d, f);
  d.referenceAngle = f.referenceAngle;
  d.enableLimit = useLimits_;
  // Box2D measures this body against the connected one; our angles, limits and motor speeds are
  // the connected body against this one (see the header), hence the sign flips at this boundary.
  d.lowerAngle = b2::ToRadians(-limits_.max);
  // Negating also swaps the ends: limits of -30..90 become -90..30, keeping lower <= upper as
  // Box2D requires.
  d.upperAngle = b2::ToRadians(-limits_.min);
  d.enableMotor = useMotor_;
  d.motorSpeed = b2::ToRadians(-motor_.motorSpeed);
  d.maxMotorTorque = motor_.maxMotorTorque;
  return world.CreateJoint(&d);
}

void HingeJoint::SetUseLimits(bool on) {
  useLimits_ = on;
  if (joint_) Revolute(joint_)->EnableLimit(on);
}

void HingeJoint::SetLimits(JointAngleLimits limits) {
  if (!std::isfinite(limits.min) || !std::isfinite(limits.max)) {
    Log::Error("HingeJoint on {}: limits are not finite; ignored", object().Path());
    return;
  }
  if (limits.min > limits.max) std::swap(limits.min, limits.max);
  limits_ = limits;
  if (joint_) Revolute(joint_)->SetLimits(b2::ToRadians(-limits.max), b2::ToRadians(-limits.min));
}

void HingeJoint::SetUseMotor(bool on) {
  useMotor_ = on;
  if (joint_) Revolute(joint_)->EnableMotor(on);
}

void HingeJoint::SetMotor(JointMotor motor) {
  // May raise a negative torque to 0 in this local copy, so the corrected value is what gets
  // stored.
  if (!CheckMotor(motor)) return;
  motor_ = motor;
  if (joint_) b2::SetMotor(*Revolute(joint_), JointMotor{-motor.motorSpeed, motor.maxMotorTorque});
}

float HingeJoint::jointAngle() const { return joint_ ? -b2::ToDegrees(Revolute(joint_)->GetJointAngle()) : 0.f; }

float HingeJoint::jointSpeed() const { return joint_ ? -b2::ToDegrees(Revolute(joint_)->GetJointSpeed()) : 0.f; }

float HingeJoint::motorTorque() const {
  if (!joint_) return 0.f;
  // Box2D keeps impulses and needs the inverse step length to turn them into a torque.
  return -Revolute(joint_)->GetMotorTorque(1.f / PhysicsWorld::Of(scene()).stepLength());
}

}  // namespace hurtle
