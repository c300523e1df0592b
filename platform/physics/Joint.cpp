/*
 * Ties one native Box2D joint to the component's active life. Create finds both bodies, works out
 * the anchors and angles in their frames and lets the subclass build the joint; DestroyNative
 * undoes it. A null joint_ means nothing is in the simulation, and setters then mostly just store.
 * The automatic anchor and the reference angle are captured at the first creation and reused by
 * later ones, so disabling and enabling does not redefine the rest pose.
 */
#include "platform/physics/Joint.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/B2Convert.h"

namespace hurtle {

namespace {

// A world point in the frame of a body standing where `t` stands (translation and rotation only).
Vec2 ToBodyFrame(const Transform& t, Vec2 world) { return (world - t.position().xy()).Rotated(-t.angle()); }

}  // namespace

Joint::~Joint() { DestroyNative(); }

RigidBody* Joint::connectedBody() const { return connectedBody_.get(); }

RigidBody* Joint::attachedRigidBody() const { return object().GetComponent<RigidBody>(); }

void Joint::OnEnable() { Create(); }
void Joint::OnDisable() { DestroyNative(); }
void Joint::OnDestroy() {
  removed_ = true;
  DestroyNative();
}

void Joint::Destroy() {
  Component::Destroy();
  removed_ = true;
  DestroyNative();
}

void Joint::Create() {
  // A second call is harmless. broken_ and removed_ are never cleared, so after either one no
  // setter can bring the joint back.
  if (joint_ || broken_ || removed_ || !isActiveAndEnabled()) return;
  RigidBody* own = attachedRigidBody();
  if (!own) {
    Log::Error("{} on {}: the object has no RigidBody; the joint is not created", kindName(), object().Path());
    return;
  }
  RigidBody* other = connectedBody_.get();
  // Tells a joint that never had a connected body, which is pinned to the world, from one whose
  // body is gone.
  if (connectedBody_.wasSet() && !other) {
    Log::Error("{} on {}: its connected body is missing; the joint is not created", kindName(), object().Path());
    return;
  }
  if (other == own) {
    Log::Error("{} on {}: connected to its own body; the joint is not created", kindName(), object().Path());
    return;
  }
  world_ = &PhysicsWorld::Of(scene());
  b2Body* a = own->EnsureBody();
  b2Body* b = other ? other->EnsureBody() : &world_->ground();
  if (!a || !b) return;

  Frame f;
  f.own = a;
  f.other = b;
  f.worldAnchor = transform().TransformPoint(anchor_);
  // Captured once. With the anchor at world (3, 2) and an unrotated, unscaled other body at (1,
  // 2), the connected anchor becomes (2, 0), and rebuilding later pulls the bodies back to it.
  if (autoConfigure_ && !configured_) {
    connectedAnchor_ = other ? other->transform().InverseTransformPoint(f.worldAnchor) : f.worldAnchor;
    configured_ = true;
  }
  f.worldConnectedAnchor = other ? other->transform().TransformPoint(connectedAnchor_) : connectedAnchor_;
  if (!f.worldAnchor.IsFinite() || !f.worldConnectedAnchor.IsFinite()) {
    Log::Error("{} on {}: its anchors are not finite; the joint is not created", kindName(), object().Path());
    return;
  }
  // anchor_ is subject to the object's scale but a Box2D body has none, so the native anchors go
  // through world space instead of being used directly.
  f.ownAnchor = ToBodyFrame(own->transform(), f.worldAnchor);
  f.otherAnchor = other ? ToBodyFrame(other->transform(), f.worldConnectedAnchor) : f.worldConnectedAnchor;
  f.ownAngle = b2::ToRadians(own->transform().angle());
  f.otherAngle = other ? b2::ToRadians(other->transform().angle()) : 0.f;
  // In radians, this body minus the other: at 90 and 30 degrees the rest angle is 60 degrees,
  // about 1.05.
  if (!referenceSet_) {
    referenceAngle_ = f.ownAngle - f.otherAngle;
    referenceSet_ = true;
  }
  f.referenceAngle = referenceAngle_;
  f.collideConnected = enableCollision_;
  joint_ = CreateNative(world_->native(), f);
  if (!joint_) return;
  // Leads from the native joint back to this component, so the native joint must not outlive it.
  joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
  world_->Add(*this);
}

void Joint::DestroyNative() {
  if (!joint_) return;
  b2Joint* j = joint_;
  // Cleared before calling out, so that a nested call finds nothing left to destroy.
  joint_ = nullptr;
  world_->Remove(*this);
  world_->native().DestroyJoint(j);
}

// Lets go without DestroyJoint, for a native joint that Box2D destroys itself, as it does with the
// joints of a destroyed body.
void Joint::ForgetNative() {
  if (!joint_) return;
  joint_ = nullptr;
  world_->Remove(*this);
}

void Joint::Recreate() {
  DestroyNative();
  Create();
}

void Joint::Break() {
  // Set first, so nothing can recreate the joint while the component waits to be removed.
  broken_ = true;
  DestroyNative();
  Component::Destroy();
}

bool Joint::CheckMotor(JointMotor& motor) const {
  if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
    Log::Error("{} on {}: motor settings are not finite; ignored", kindName(), object().Path());
    return false;
  }
  motor.maxMotorTorque = std::max(motor.maxMotorTorque, 0.f);
  return true;
}

bool Joint::OverLimit(float invDt) const {
  // With both limits infinite nothing can exceed them, so the reactions are not computed.
  if (!joint_ || broken_ || (std::isinf(breakForce_) && std::isinf(breakTorque_))) return false;
  return joint_->GetReactionForce(invDt).Length() > breakForce_ ||
         std::fabs(joint_->GetReactionTorque(invDt)) > breakTorque_;
}

Vec2 Joint::reactionForce() const {
  if (!joint_) return {};
  return b2::From(joint_->GetReactionForce(1.f / world_->stepLength()));
}

float Joint::reactionTorque() const { return joint_ ? joint_->GetReactionTorque(1.f / world_->stepLength()) : 0.f; }

void Joint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = body;
  // A new partner needs a new anchor and rest angle. Unlike the other setters this one calls
  // Recreate even without a live joint, because a missing partner may be what prevented creation.
  configured_ = false;
  referenceSet_ = false;
  FrameChanged();
  Recreate();
}

void Joint::SetAnchor(Vec2 local) {
  if (!local.IsFinite()) {
    Log::Error("{} on {}: anchor is not finite; ignored", kindName(), object().Path());
    return;
  }
  anchor_ = local;
  if (autoConfigure_) configured_ = false;
  FrameChanged();
  if (joint_) Recreate();
}

void Joint::SetConnectedAnchor(Vec2 local) {
  if (!local.IsFinite()) {
    Log::Error("{} on {}: connected anchor is not finite; ignored", kindName(), object().Path());
    return;
  }
  connectedAnchor_ = local;
  // An explicit anchor stops the automatic one from replacing it, until SetAnchor or
  // SetConnectedBody asks for a new capture.
  configured_ = true;
  FrameChanged();
  if (joint_) Recreate();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  if (!on) configured_ = true;
}

void Joint::SetEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  if (joint_) Recreate();
}

void Joint::SetBreakForce(float force) {
  // Every comparison with NaN is false, so such a limit would never break; infinity is accepted.
  if (std::isnan(force)) {
    Log::Error("{} on {}: break force is not a number; ignored", kindName(), object().Path());
    return;
  }
  breakForce_ = force;
}

void Joint::SetBreakTorque(float torque) {
  if (std::isnan(torque)) {
    Log::Error("{} on {}: break torque is not a number; ignored", kindName(), object().Path());
    return;
  }
  breakTorque_ = torque;
}

}  // namespace hurtle
