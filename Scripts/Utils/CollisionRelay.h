#pragma once
/// Hands its object's collision and trigger reactions to callbacks set by code, so a test or a tool
/// can listen to any object without a component of its own. A callback left empty is skipped.
/// The physics is two-dimensional only, so there are no 3D collision or trigger relays.
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace hurtle {
class Collider;
class RigidBody;
class TypeRegistry;
struct Collision;
struct TriggerContact;
}  // namespace hurtle

class CollisionRelay : public hurtle::Component {
 public:
  using CollisionHandler = std::function<void(const hurtle::Collision&)>;
  using TriggerHandler = std::function<void(const hurtle::TriggerContact&)>;

  /// A collision begins.
  CollisionHandler onColEnter2D;
  /// Once per physics step, as the step begins, for every collision that began in an earlier step
  /// and has not been reported ended; so the step that ends a contact may still show it once. The
  /// record names both sides and their relative velocity now; it carries no contact points.
  CollisionHandler onColStay2D;
  /// A collision ends.
  CollisionHandler onColExit2D;
  /// A collider enters or leaves a trigger area (this object's or the other's).
  TriggerHandler onTriggerEnter2D;
  TriggerHandler onTriggerExit2D;

  static void Register(hurtle::TypeRegistry& r);
  void OnStep() override;
  void OnDisable() override;
  void OnCollisionBegin(const hurtle::Collision& collision) override;
  void OnCollisionEnd(const hurtle::Collision& collision) override;
  void OnTriggerEnter(const hurtle::TriggerContact& contact) override;
  void OnTriggerLeave(const hurtle::TriggerContact& contact) override;

 private:
  // What a stay report is rebuilt from; the begin record itself lives only for its call.
  struct Touching {
    hurtle::Ref<hurtle::Collider> collider, otherCollider;
    hurtle::Ref<hurtle::RigidBody> otherBody;
    hurtle::Ref<hurtle::SceneObject> otherObject;
  };
  std::vector<Touching> _touching;
};
