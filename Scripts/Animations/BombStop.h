#pragma once
/// Receives the animation event at the end of an explosion animation and hides the whole bomb.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class BombStop : public hurtle::Component {
 public:
  /// Designer: the bomb to hide.
  hurtle::Ref<hurtle::SceneObject> _bomb;

  void StopExplosion();
  static void Register(hurtle::TypeRegistry& r);
};
