#pragma once
/// The colour properties of one renderer's material: "_Color" multiplies the picture and
/// "_ExtColor" is added to it afterwards. Signed: negative components of "_ExtColor" darken.
/// Only red, green and blue are added; the picture's own alpha decides what is covered, so a tint
/// never fills the transparent parts of a picture.
#include <string_view>

#include "platform/core/Math.h"

namespace hurtle {

class Material {
 public:
  /// "_Color" or "_ExtColor"; another name is ignored (logged once per name).
  void SetColor(std::string_view property, Color value);
  /// The value of a property; (0, 0, 0, 0) for an unknown name.
  Color GetColor(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  Color color() const { return color_; }
  void SetMainColor(Color c) { color_ = c; }
  Color extColor() const { return extColor_; }
  void SetExtColor(Color c) { extColor_ = c; }

  /// The colour of a picture pixel `base` (already multiplied by the renderer's colour).
  Color Apply(Color base) const {
    return {base.r * color_.r + extColor_.r, base.g * color_.g + extColor_.g, base.b * color_.b + extColor_.b,
            base.a * color_.a};
  }
  bool IsPlain() const { return color_ == Color::White() && extColor_.r == 0 && extColor_.g == 0 && extColor_.b == 0; }

 private:
  Color color_ = Color::White();
  Color extColor_ = Color::Clear();
};

}  // namespace hurtle
