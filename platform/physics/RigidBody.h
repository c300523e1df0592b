#pragma once
/// A rigid body on a scene object. Its colliders sit on the same object or on descendants without a
/// body of their own. The body follows its object's world pose: game code may move the transform
/// (copied into the body before the next step) or use the setters here; after each step the body's
/// pose is written back into the transform.
///
/// Every setter works at any time, also before the body exists (object not yet active) and while it
/// is not simulated: the value is kept and used when the body takes part again. Velocities, forces
/// and impulses that are not finite are refused with a log line and change nothing.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;

namespace hurtle {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

/// Bit flags; combine with |.
enum class RigidBodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
  return static_cast<RigidBodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

class RigidBody final : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  /// Dynamic bodies are moved by forces and contacts; kinematic ones only by their velocity and
  /// by kinematic moves; static ones not at all. Switching keeps the pose (a static body stops).
  BodyType bodyType() const { return type_; }
  void SetBodyType(BodyType type);
  bool isKinematic() const { return type_ == BodyType::Kinematic; }

  /// Kilograms, > 0 (default 1). The rotational inertia follows from the colliders' shapes.
  float mass() const { return mass_; }
  void SetMass(float kilograms);
  /// Rotational inertia about the centre of mass, kg·units².
  float inertia() const;
  /// World position of the centre of mass.
  Vec2 worldCenterOfMass() const;
  /// Multiplies the world's gravity for this body (default 1).
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Linear and angular damping, per second (defaults 0 and 0.05).
  float drag() const { return drag_; }
  void SetDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);

  RigidBodyConstraints constraints() const { return constraints_; }
  /// Frozen axes keep their world value and a zero velocity on that axis.
  void SetConstraints(RigidBodyConstraints constraints);

  /// A body that is not simulated takes part in nothing (no motion, contacts, joints or queries)
  /// and keeps its velocities, which it resumes with.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);
  /// Continuous collision against other moving bodies, for fast small bodies (projectiles).
  bool bullet() const { return bullet_; }
  void SetBullet(bool on);

  /// Units per second, of the centre of mass.
  Vec2 velocity() const;
  void SetVelocity(Vec2 unitsPerSecond);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// The body's origin in the world (its object's world position).
  Vec2 position() const;
  /// Moves body and transform at once (a teleport: velocities are kept).
  void SetPosition(Vec2 world);
  /// World angle in degrees.
  float rotation() const;
  void SetRotation(float degrees);
  /// Moves the body to `world` within the next physics step, pushing what lies in the way; after
  /// the step the body is exactly there and has its old velocity back. Meant for kinematic bodies.
  void MovePosition(Vec2 world);
  /// The same for the angle, in degrees.
  void MoveRotation(float degrees);

  /// A force in world units at the centre of mass, acting over the next physics step only.
  void AddForce(Vec2 force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
  /// An instant change of momentum (kg·units/s) at the centre of mass.
  void AddImpulse(Vec2 impulse);
  void AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);
  /// Torque in kg·units²/s², over the next step; counter-clockwise positive.
  void AddTorque(float torque);
  /// Angular impulse in kg·units²/s: changes the angular velocity by impulse / inertia radians per second.
  void AddAngularImpulse(float impulse);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  /// The colliders touching this body's colliders now (solid contacts, no trigger overlaps), each
  /// once, in creation order. `out` is cleared first; returns its size.
  std::size_t GetContacts(std::vector<Collider*>& out) const;
  /// Colliders attached to this body (own object and descendants without a body).
  const std::vector<Collider*>& attachedColliders() const { return colliders_; }

  /// Removes the body from the simulation at once; the component goes at the end of the frame.
  void Destroy();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnDestroyQueued() override;

  // ---- Used by the physics components; not for game code. ----
  b2Body* native() const { return body_; }
  /// Creates the Box2D body if it does not exist yet (at the object's current world pose).
  b2Body* EnsureBody();
  void AttachCollider(Collider& c);
  void DetachCollider(Collider& c);
  /// Box2D recomputes mass from the shapes whenever they change; this puts the designer mass back.
  void ApplyMass();
  /// Step phases, called by PhysicsWorld in this order.
  void SyncBeforeStep(float dt);
  void RecordStepStart();
  void WriteBack();
  /// Velocity of the centre of mass at the start of the current step.
  Vec2 stepStartVelocity() const { return stepStartVelocity_; }
  int depth() const { return depth_; }

 private:
  void DestroyNative(bool reattachColliders);
  void UpdateEnabled();
  bool Refuse(const char* what, bool finite) const;
  std::uint32_t ChainVersion(int* depth) const;
  void WriteTransform(Vec2 position, float degrees);

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> syncScratch_;  // SyncBeforeStep's copy of colliders_, kept for its capacity

  BodyType type_ = BodyType::Dynamic;
  float mass_ = 1.f;
  float gravityScale_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  RigidBodyConstraints constraints_ = RigidBodyConstraints::None;
  bool simulated_ = true;
  bool bullet_ = false;
  bool removed_ = false;  // destroyed, or about to be: never builds a body again
  // Kept while there is no Box2D body yet.
  Vec2 velocity_;
  float angularVelocity_ = 0.f;

  std::uint32_t syncedVersion_ = 0;
  int depth_ = -1;
  Vec3 builtScale_{1, 1, 1};

  bool movePending_ = false, rotatePending_ = false;
  Vec2 moveTarget_;
  float rotateTarget_ = 0.f;
  Vec2 velocityBeforeMove_;
  float angularVelocityBeforeMove_ = 0.f;

  Vec2 stepStartVelocity_;
  Vec2 stepStartPosition_;
  float stepStartAngle_ = 0.f;  // radians
};

}  // namespace hurtle
