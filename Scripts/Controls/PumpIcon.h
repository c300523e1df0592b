#pragma once
/// A decorative pulse for a hint icon, played each time the icon is shown.
#include "platform/anim/Sequence.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}

class PumpIcon : public hurtle::Component {
 public:
  hurtle::Sequence _pumpSizeSequence;
  hurtle::Vec3 _punch{1.3f, 1.3f, 1.3f};
  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;
};
