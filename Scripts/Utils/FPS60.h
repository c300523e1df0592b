#pragma once
/// Asks for 60 frames per second before its first frame.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class FPS60 : public hurtle::Component {
 public:
  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
};
