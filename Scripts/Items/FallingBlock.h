#pragma once
/// Remembers a block's start pose so that a block that fell can be put back. Level data makes the
/// body dynamic (through a designer event) to let it fall.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class RigidBody;
class TypeRegistry;
}  // namespace hurtle

class FallingBlock : public hurtle::Component {
 public:
  // Taken on creation.
  hurtle::Ref<hurtle::RigidBody> _rigidbody;
  hurtle::Vec3 _savedPosition{};
  /// Degrees.
  float _savedRotation = 0;

  void HideBlock();
  /// Kinematic, still and back on the start pose.
  void RestoreBlock();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
};
