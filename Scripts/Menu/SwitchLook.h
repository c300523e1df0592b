#pragma once
/// On a toggle drawn as a sliding switch: shows its "on" picture (with the knob and caption inside
/// it) while the toggle is on and its "off" picture while it is off. A toggle hides only its own
/// graphic, not what lies inside it, and can be set without notice, so the look follows every frame.
#include "platform/core/Component.h"

namespace hurtle {
class Toggle;
class TypeRegistry;
}  // namespace hurtle

class SwitchLook : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::SceneObject> onLook, offLook;

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override { Follow(); }
  void OnFrame() override { Follow(); }

 private:
  void Follow();
};
