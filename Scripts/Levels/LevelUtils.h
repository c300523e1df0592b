#pragma once
/// A designer aid: groups of level objects that buttons and events can show and hide.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class LevelUtils : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::SceneObject> _bonusCoins, _bombs, _gears, _pinballs, _keys, _arrows;
  hurtle::SceneObject* BonusCoins() const { return _bonusCoins.get(); }
  hurtle::SceneObject* Bombs() const { return _bombs.get(); }
  hurtle::SceneObject* Gears() const { return _gears.get(); }
  hurtle::SceneObject* Pinballs() const { return _pinballs.get(); }
  hurtle::SceneObject* Keys() const { return _keys.get(); }
  hurtle::SceneObject* Arrows() const { return _arrows.get(); }

  /// Flips the object's active state; a missing object is ignored.
  static void ToggleObject(hurtle::SceneObject* obj);
  static void ToggleObject(hurtle::SceneObject* obj, bool isActive);
  /// The same, for designer events: the argument names the object.
  void Toggle(hurtle::Ref<hurtle::SceneObject> obj) { ToggleObject(obj.get()); }
  static void Register(hurtle::TypeRegistry& r);
};
