#pragma once
/// A plain horizontal fill bar on its own canvas (the rocket's fuel).
#include "platform/core/Component.h"

namespace hurtle {
class Image;
class TypeRegistry;
}  // namespace hurtle

class FillBarCanvas : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::Image> _fillBarImage;
  /// `fill` is clamped to 0..1.
  void SetFill(float fill);
  static void Register(hurtle::TypeRegistry& r);
};
