/*
 * Maps two property names onto two stored colours; a further name would have to be added to all
 * three methods.
 */
#include "platform/render/Material.h"

#include <string>

#include "platform/core/Log.h"

namespace hurtle {

bool Material::HasProperty(std::string_view property) const {
  return property == "_Color" || property == "_ExtColor";
}

void Material::SetColor(std::string_view property, Color value) {
  if (property == "_Color")
    color_ = value;
  else if (property == "_ExtColor")
    extColor_ = value;
  else
    LogOnce(std::string("material-property-") + std::string(property), LogLevel::Warning,
            fmt::format("materials have no colour property {}", property));
}

Color Material::GetColor(std::string_view property) const {
  if (property == "_Color") return color_;
  if (property == "_ExtColor") return extColor_;
  // Also a valid stored value, and the initial "_ExtColor", so only HasProperty tells an unknown
  // name apart.
  return Color::Clear();
}

}  // namespace hurtle
