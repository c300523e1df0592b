#pragma once
/// Sets the main camera's background colour before its first frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}

class BackgroundCameraColor : public hurtle::Component {
 public:
  hurtle::Color _backgroundColor;
  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
};
