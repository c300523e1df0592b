#pragma once
/// What the four vehicle hold buttons share: a finger on the button's own area, one of its
/// desktop keys, or a controller's d-pad or left stick towards an arrow key among them holds it. The button's callback gets true when it becomes held and false when the
/// last finger or key lets go, so a key and a finger together make one press. Hiding the button
/// while it is held counts as a release (the interface sends no pointer-up to a hidden button).
#include <string>
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Object.h"

namespace hurtle {
class Button;
class Component;
}  // namespace hurtle

class HoldButtonInput {
 public:
  /// When the button is enabled: listens to the Button on `owner`'s object (none: keys only) and
  /// reports to `pressed`, a callback that lives as long as `owner`.
  void Enable(hurtle::Component& owner, hurtle::Callback<bool>& pressed);
  /// When it is disabled: lets go of whatever holds it and stops listening.
  void Disable();
  /// Once per frame: reads `keys` (key names such as "Right" or "D"; the arrows also on controllers).
  void Poll(const hurtle::Component& owner, const std::vector<std::string>& keys);
  bool held() const { return pointerHeld_ || keyHeld_; }

 private:
  void Set(bool pointer, bool key);
  hurtle::Ref<hurtle::Button> button_;
  hurtle::CallbackId down_ = 0, up_ = 0;
  hurtle::Callback<bool>* pressed_ = nullptr;
  bool pointerHeld_ = false, keyHeld_ = false;
};
