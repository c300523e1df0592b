#pragma once
/// The 32 named object layers (project data, loaded at start-up; see assets/project/layers.json).
/// Layer 2 is the one that physics queries skip unless a mask names it.
#include <string>
#include <initializer_list>
#include <string_view>

namespace hurtle {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kIgnoreQueries = 2;
  /// -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, std::string name);
  /// Bit mask of every named layer given; unknown names are skipped.
  static unsigned Mask(std::initializer_list<std::string_view> names);
};

}  // namespace hurtle
