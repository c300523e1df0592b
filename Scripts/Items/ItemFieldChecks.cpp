/*
 * Looks up whether a template's root carries a component type, following nested templates until
 * one lists its own components.
 */
#include "Scripts/Items/ItemFieldChecks.h"

#include "platform/data/Resources.h"

using namespace hurtle;

bool ItemFieldChecks::RootCarries(const Data& root, std::string_view typeName, int depth) {
  const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
  // The depth limit ends the recursion when templates copy each other in a circle.
  if (!wanted || depth > 32) return false;
  if (const Data* nested = root.find("template"); nested && nested->isString()) {
    std::string error;
    auto inner = Resources::Load(nested->asString(), error);
    // The nested template alone decides; components listed beside it are not looked at.
    return inner && RootCarries(inner->data(), typeName, depth + 1);
  }
  const Data* components = root.find("components");
  if (!components) return false;
  for (const Data& c : components->elements()) {
    const Data* type = c.find("type");
    if (!type || !type->isString()) continue;
    if (const TypeInfo* info = TypeRegistry::Get().Find(type->asString()); info && info->IsA(*wanted)) return true;
  }
  return false;
}
