#pragma once
/// Receives the animation event at the end of an explosion animation: clears the animator's
/// "Explode" and hides the bomb.
#include "platform/core/Component.h"

namespace hurtle {
class Animator;
class TypeRegistry;
}  // namespace hurtle

class ExplosionStop : public hurtle::Component {
 public:
  // Designer fields; either may be missing.
  hurtle::Ref<hurtle::Animator> _animator;
  hurtle::Ref<hurtle::SceneObject> _bomb;

  void StopExplosion();
  static void Register(hurtle::TypeRegistry& r);
};
