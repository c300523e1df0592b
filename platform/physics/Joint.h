#pragma once
/// Base of the joints. A joint sits on an object with a RigidBody and ties that body to its
/// connected body, or to a fixed point in the world when there is none. It exists in the
/// simulation while it is enabled and its object active; a joint without a RigidBody on its object,
/// or whose connected body is gone, is not created (logged).
///
/// Breaking: after every physics step the joint's reaction force and torque are compared with
/// breakForce and breakTorque; a joint over either is reported once through OnJointBreak to the
/// components of its object and then destroyed.
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/JointMotor.h"

class b2Body;
class b2Joint;
class b2World;

namespace hurtle {

class PhysicsWorld;
class RigidBody;

class Joint : public Component {
 public:
  ~Joint() override;

  /// The other body; empty: the world.
  RigidBody* connectedBody() const;
  void SetConnectedBody(RigidBody* body);
  /// Where the joint acts, in this object's local units.
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 local);
  /// The same point in the connected body's local units (a world point without connected body).
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 local);
  /// When set (the default), connectedAnchor is taken from `anchor` when the joint is first created.
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  /// Whether the two joined bodies collide with each other (default false).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);

  /// Reaction force (kg·units/s²) above which the joint breaks; infinite by default.
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force);
  /// Reaction torque (kg·units²/s²) above which the joint breaks; infinite by default.
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float torque);

  /// What the joint applied in the last physics step; zero while it is not in the simulation.
  Vec2 reactionForce() const;
  float reactionTorque() const;
  /// The RigidBody on this joint's object.
  RigidBody* attachedRigidBody() const;
  /// Whether the joint is in the simulation now.
  bool active() const { return joint_ != nullptr; }
  bool broken() const { return broken_; }

  /// Takes the joint out of the simulation at once; the component goes at the end of the frame.
  void Destroy();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- Used by the physics components; not for game code. ----
  b2Joint* native() const { return joint_; }
  /// Whether the last step's reaction exceeded a break limit.
  bool OverLimit(float invDt) const;
  /// After the report: out of the simulation for good, the component destroyed.
  void Break();
  /// Box2D destroyed the joint with one of its bodies.
  void ForgetNative();

 protected:
  Joint() = default;

  /// What a concrete joint needs to build itself; poses come from the transforms.
  struct Frame {
    b2Body* own = nullptr;
    b2Body* other = nullptr;  // the connected body's or the world's ground body
    Vec2 ownAnchor;           // in `own`'s body frame
    Vec2 otherAnchor;         // in `other`'s body frame
    Vec2 worldAnchor, worldConnectedAnchor;
    float ownAngle = 0.f, otherAngle = 0.f;  // radians, world
    /// Our angle minus the other's when the joint was first created (radians).
    float referenceAngle = 0.f;
    bool collideConnected = false;
  };
  /// Fills the fields every Box2D joint definition has, with the connected body (or the world) as
  /// Box2D's body A and ours as body B: joint angles are then ours relative to the other.
  template <class Def>
  static void Connect(Def& d, const Frame& f) {
    d.bodyA = f.other;
    d.bodyB = f.own;
    d.localAnchorA.Set(f.otherAnchor.x, f.otherAnchor.y);
    d.localAnchorB.Set(f.ownAnchor.x, f.ownAnchor.y);
    d.collideConnected = f.collideConnected;
  }
  /// Checks motor settings from game code: false (logged) when not finite; a negative torque is 0.
  bool CheckMotor(JointMotor& motor) const;
  /// Builds the Box2D joint; nullptr when it cannot be built.
  virtual b2Joint* CreateNative(b2World& world, const Frame& frame) = 0;
  /// The type's name, for log lines.
  virtual const char* kindName() const = 0;
  /// Builds the joint again after a change that Box2D cannot take in place.
  void Recreate();
  /// The anchors or the connected body changed: values a joint took from the pose at its
  /// creation must be taken again.
  virtual void FrameChanged() {}

  b2Joint* joint_ = nullptr;

 private:
  void Create();
  void DestroyNative();

  PhysicsWorld* world_ = nullptr;
  Ref<RigidBody> connectedBody_;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool configured_ = false;
  float referenceAngle_ = 0.f;  // radians
  bool referenceSet_ = false;
  bool enableCollision_ = false;
  float breakForce_ = INFINITY;
  float breakTorque_ = INFINITY;
  bool broken_ = false;
  bool removed_ = false;
};

}  // namespace hurtle
