#pragma once
/// Gathers every ColorUI below it (inactive ones included) before its first frame, so a theme
/// change can reach them all through SetAllUIColor.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}
class ColorUI;

class ColorUICollector : public hurtle::Component {
 public:
  std::vector<hurtle::Ref<ColorUI>> _colorUIs;

  /// Calls SetUIColor on every gathered ColorUI; the colour is not used yet.
  void SetAllUIColor(hurtle::Color color);

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
};
