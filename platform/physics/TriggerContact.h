#pragma once
/// What OnTriggerEnter and OnTriggerLeave receive: both sides of a trigger overlap are told, the
/// trigger area and the collider that entered it. Built for one call only.
#include <string_view>

namespace hurtle {

class Collider;
class RigidBody;
class SceneObject;

struct TriggerContact {
  /// The receiving side's collider; nullptr in a leave report that follows its destruction.
  Collider* collider = nullptr;
  /// The other side; nullptr in a leave report once it has been destroyed. `tag` is the other
  /// object's tag from the moment of the report.
  Collider* otherCollider = nullptr;
  RigidBody* otherBody = nullptr;
  SceneObject* otherObject = nullptr;
  std::string_view tag;

  bool CompareTag(std::string_view t) const { return tag == t; }
};

}  // namespace hurtle
