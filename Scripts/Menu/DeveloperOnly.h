#pragma once
/// Hides its object whenever it is shown outside developer mode: put it on developer tools that
/// stay in the scene, such as the top bar's cheat button.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class DeveloperOnly : public hurtle::Component {
 public:
  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
};
