#pragma once
/// A hook for recolouring the interface: the images one theme colour would apply to. Recolouring
/// is not designed yet, so SetUIColor changes nothing and nothing calls it.
#include <vector>

#include "platform/core/Component.h"

namespace hurtle {
class Image;
class TypeRegistry;
}  // namespace hurtle

class ColorUI : public hurtle::Component {
 public:
  std::vector<hurtle::Ref<hurtle::Image>> ImageList;

  /// Deliberately empty: the place where a theme colour will be applied to ImageList.
  void SetUIColor() {}

  static void Register(hurtle::TypeRegistry& r);
};
