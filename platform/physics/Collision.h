#pragma once
/// What OnCollisionBegin and OnCollisionEnd receive. Built for one call: keep no pointer from it
/// past the reaction (take a Ref instead).
#include <string_view>

#include "platform/core/Math.h"

namespace hurtle {

class Collider;
class RigidBody;
class SceneObject;

/// One point where two colliders touch, in world units.
struct ContactPoint {
  Vec2 point;
  /// Unit normal pointing from the other collider towards the receiving one.
  Vec2 normal;
  /// Negative while the shapes overlap.
  float separation = 0;
};

struct Collision {
  /// The receiving side's collider; nullptr in an end report that follows its destruction.
  Collider* collider = nullptr;
  /// The other side. Any of these is nullptr in an end report once that side has been destroyed;
  /// `tag` still holds the other object's tag from the moment of the report.
  Collider* otherCollider = nullptr;
  RigidBody* otherBody = nullptr;  // nullptr for static colliders
  SceneObject* otherObject = nullptr;
  std::string_view tag;

  /// The other body's velocity minus the receiving body's, in units per second, both taken at the
  /// start of the physics step in which the contact began (static sides count as at rest), so that
  /// it is the speed of the impact and not what the solver left of it. Zero in end reports.
  Vec2 relativeVelocity;
  float relativeSpeed() const { return relativeVelocity.Length(); }

  /// Contact points at the moment the contact began (none in end reports).
  int contactCount = 0;
  ContactPoint contacts[2];

  bool CompareTag(std::string_view t) const { return tag == t; }
};

}  // namespace hurtle
