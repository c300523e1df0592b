#pragma once
/// A projectile that sticks into the first tagged object it hits, travels on with it and hurts it.
/// Touching anything untagged first spends it until it is re-armed for the next shot.
#include <string>
#include <vector>

#include "Scripts/Interfaces/IShootable.h"
#include "platform/core/Component.h"

namespace hurtle {
class Collider;
class RigidBody;
class TypeRegistry;
}  // namespace hurtle

class AttackArrow : public hurtle::Component, public Interfaces::IShootable {
 public:
  // Designer fields.
  /// The shaft, whose collider goes off when the arrow sticks.
  hurtle::Ref<hurtle::SceneObject> _body;
  bool _stopArrowWhenColliding = false;
  std::vector<std::string> _tagsToStick;
  float _minDamage = 0, _maxDamage = 0;

  // Taken on creation.
  hurtle::Ref<hurtle::RigidBody> _arrowRb;
  hurtle::Ref<hurtle::Collider> _arrowCollider;
  hurtle::Ref<hurtle::Collider> _bodyCollider;
  bool _someTagTouched = false;
  /// Stuck or spent.
  bool _isHit = false;

  /// Re-arms the arrow: dynamic body, colliders on, ready to stick.
  void ClearState() override;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnCollisionBegin(const hurtle::Collision& collision) override;
};
