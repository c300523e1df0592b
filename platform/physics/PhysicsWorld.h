#pragma once
/// The 2D physics of one scene, over Box2D 2.4. Game code sees RigidBody, the colliders, the joints,
/// the reactions of Component and the queries below; Box2D and its radians stay inside this folder.
/// Units: world units, seconds, degrees and degrees per second; masses in kilograms.
///
/// Limits of the solver that content has to respect:
///   - A body travels at most 2 units per step (b2_maxTranslation): 100 units per second at the
///     normal 0.02 s step, 66 at 0.03 s. Faster bodies are clamped and lose energy; thin walls
///     need the bullet flag to stop fast small bodies.
///   - Joint chains are stable only while the masses of joined bodies stay within about 10 : 1;
///     a heavy vehicle hanging on a light ragdoll part stretches and jitters.
///   - Shapes smaller than about 0.1 units, and polygon vertices closer than 0.005 units, are below
///     the solver's slop and are welded or dropped.
///
/// One step (OnPhysicsStep, called by the scene after the components' OnStep):
///   1. transforms that game code moved since the last step (Transform::version) are copied into
///      their bodies; colliders whose object moved relative to their body are rebuilt;
///      kinematic moves (MovePosition, MoveRotation) become a velocity for this step;
///   2. every body's velocity is recorded (the relative velocity of collision reports);
///   3. b2World::Step; contacts are only buffered meanwhile;
///   4. body poses are written back into the transforms (world pose; the transforms of child
///      objects follow their parent by themselves);
///   5. joints whose reaction exceeded their break force or torque are collected;
///   5b. dynamic bodies whose centre is outside the rest bounds (when set) are put to sleep, which
///      stills them: a body flung far out of a level stops instead of flying on for ever;
///   6. the buffered reactions are delivered to enabled components of active objects: collision
///      begin and end, trigger enter and leave, then joint breaks (each broken joint is reported
///      once, then destroyed). Reactions may create and destroy bodies, colliders and joints;
///      the contact changes that causes are reported after the next step.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

class b2World;
class b2Body;

namespace hurtle {

class Collider;
class Joint;
class RigidBody;

class PhysicsWorld final : public SceneService {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  /// What queries see without an explicit mask: every layer but Layers::kIgnoreQueries.
  static constexpr std::uint32_t kDefaultQueryMask = ~(1u << Layers::kIgnoreQueries);

  /// The world of `scene`, created with the project settings and added to the scene's services the
  /// first time anyone asks. The scene owns it; it lives as long as the scene.
  static PhysicsWorld& Of(Scene& scene);
  /// The world of `scene` if it has one already.
  static PhysicsWorld* Find(const Scene& scene);

  PhysicsWorld(Scene& scene, const PhysicsSettings& settings);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& scene() const { return scene_; }
  const PhysicsSettings& settings() const { return settings_; }
  /// Units per second squared.
  Vec2 gravity() const { return settings_.gravity; }
  void SetGravity(Vec2 gravity);
  void SetIterations(int velocityIterations, int positionIterations);
  bool LayersCollide(int a, int b) const { return settings_.LayersCollide(a, b); }
  /// Takes effect for contacts from the next step on (touching pairs that may no longer collide end).
  void SetLayersCollide(int a, int b, bool collide);

  /// The scene calls this once per physics step; `dt` in game seconds.
  void OnPhysicsStep(Scene& scene, float dt) override;
  /// The same step, for tools and benchmarks that drive the world without a frame.
  void Step(float dt);
  /// Length of the last step in seconds (the scene's fixed step before the first one).
  float stepLength() const;
  /// Dynamic bodies whose centre is outside `bounds` (world units) are put to sleep after each
  /// step; nullopt (the default) keeps every body in play wherever it is.
  void SetRestBounds(std::optional<Bounds> bounds) { restBounds_ = bounds; }
  const std::optional<Bounds>& restBounds() const { return restBounds_; }

  /// Every collider overlapping the circle whose object's layer is in `mask`, in creation order of
  /// the colliders (stable from run to run). Inactive objects, disabled colliders and bodies that
  /// are not simulated never appear. `out` is cleared first; returns its size.
  std::size_t OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out,
                            std::uint32_t mask = kDefaultQueryMask) const;
  std::vector<Collider*> OverlapCircle(Vec2 center, float radius, std::uint32_t mask = kDefaultQueryMask) const;
  /// The first collider (in creation order) containing `point`, or nullptr.
  Collider* OverlapPoint(Vec2 point, std::uint32_t mask = kDefaultQueryMask) const;
  /// The nearest collider along the ray within `distance` units. A collider containing the origin
  /// is hit at distance 0, so a zero direction is a point query.
  RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f, std::uint32_t mask = kDefaultQueryMask) const;

  // ---- Used by the physics components; not for game code. ----
  b2World& native();
  /// A static body at the origin without shapes: the "world" end of joints without a connected body.
  b2Body& ground();
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  /// Colliders that carry their own static body (no RigidBody above them).
  void Add(Collider& staticCollider);
  void Remove(Collider& staticCollider);
  void Add(Joint& joint);
  void Remove(Joint& joint);
  /// Creation numbers of colliders: the stable order of query results.
  std::uint32_t NextSerial() { return ++lastSerial_; }
  /// A body's depth in the tree changed: write-back order must be recomputed.
  void MarkOrderDirty() { orderDirty_ = true; }

 private:
  struct State;
  void SyncBeforeStep(float dt);
  void WriteBack();
  void CheckJointBreaks(float dt);
  void RestOutOfBounds();
  void Deliver();

  Scene& scene_;
  PhysicsSettings settings_;
  std::unique_ptr<State> state_;
  std::vector<RigidBody*> bodies_;
  std::vector<RigidBody*> writeOrder_;
  std::vector<Collider*> staticColliders_;
  std::vector<Joint*> joints_;
  std::optional<Bounds> restBounds_;
  std::uint32_t lastSerial_ = 0;
  bool orderDirty_ = true;
  bool stepping_ = false;
};

}  // namespace hurtle
