#pragma once
/// Base of the colliders. A collider belongs to the nearest RigidBody on its object or above it;
/// with none anywhere above, it is static, fixed where its object is (and moved when the object's
/// transform moves). Its shape follows the object's world scale. While the collider is disabled or
/// its object inactive it has no shape at all: it collides with nothing and no query sees it.
/// Collisions between objects are filtered by their layers (PhysicsWorld::LayersCollide).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

class b2Body;
class b2Fixture;

namespace hurtle {

class PhysicsWorld;
class RigidBody;
class ShapeList;

class Collider : public Component {
 public:
  ~Collider() override;

  /// A trigger senses overlaps (OnTriggerEnter/Leave) and pushes nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  /// Friction coefficient, >= 0 (default 0.4); two colliders mix as the square root of the product.
  float friction() const { return friction_; }
  void SetFriction(float value);
  /// Restitution 0..1 (default 0); two colliders take the larger.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float value);
  /// Shift of the shape in the object's local units.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 local);

  /// The body this collider moves with; nullptr for a static collider.
  RigidBody* attachedRigidBody() const { return host_; }
  int layer() const;
  const std::string& tag() const;

  /// Whether the world point lies inside the shape (never for a disabled collider or an edge).
  bool OverlapPoint(Vec2 world) const;
  /// World bounds of the shape as it is now; also for a disabled collider (from its transform).
  Bounds bounds() const;

  /// Removes the shape from the simulation at once; the component goes at the end of the frame.
  void Destroy();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnDestroyQueued() override;

  // ---- Used by the physics components; not for game code. ----
  /// Creation number in the world: the order of query results.
  std::uint32_t serial() const { return serial_; }
  /// Whether it has its shapes in a world now.
  bool attached() const { return attached_; }
  /// Drops the shapes and builds them again on the body that should now carry them.
  void Rebuild();
  /// Drops the shapes (they come back with Attach).
  void Detach();
  /// Puts the object's current layer into the collision filter if it changed.
  void RefreshLayer();
  /// For colliders on a child object of their body: rebuilds when the child moved relative to it.
  void SyncRelativePose();
  /// For static colliders: follows the object when game code moved it.
  void SyncStaticPose();
  void ForgetFixture(b2Fixture* fixture);
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 protected:
  Collider();
  /// Appends the shape in the object's local units; offset and world scale are applied by `out`.
  virtual void BuildShapes(ShapeList& out) const = 0;
  /// Call after a change of the shape's parameters.
  void ShapeChanged();

 private:
  void Attach();
  void CreateFixtures(b2Body& target, Vec2 bodyPosition, float bodyRadians);
  RigidBody* FindBody() const;
  std::uint32_t RelativeVersion(bool* found) const;
  std::uint32_t ChainVersion() const;

  PhysicsWorld* world_ = nullptr;
  RigidBody* host_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body when there is no RigidBody above
  std::vector<b2Fixture*> fixtures_;
  // Kept between activations so that building the shapes again reuses their storage.
  std::unique_ptr<ShapeList> shapes_;
  std::vector<b2Fixture*> detaching_;
  std::uint32_t serial_ = 0;
  std::uint32_t syncedVersion_ = 0;
  Vec3 builtScale_{1, 1, 1};
  int filterLayer_ = 0;
  bool attached_ = false;
  bool removed_ = false;  // destroyed, or about to be: never attaches again

  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0.f;
  Vec2 offset_;
};

}  // namespace hurtle
