#pragma once
/// Lets a button open or close a window: bind the button's onClick to Show or Hide. The offer
/// buttons of the top bar open the ads question and the gift offer this way.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class WindowSwitch : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::SceneObject> _window;  // designer

  void Show();
  void Hide();

  static void Register(hurtle::TypeRegistry& r);
};
