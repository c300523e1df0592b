/*
 * Collects decode errors with the path where they arose, and turns reference text into objects and
 * components found from the copy's root. Codecs push and pop path steps as they descend, and Error
 * joins the steps current at that moment. The resolvers record nothing themselves: they return
 * null and leave the reporting to the caller.
 */
#include "platform/data/DecodeContext.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace hurtle {

void DecodeContext::Error(std::string_view message) {
  std::string p = path();
  errors_.push_back(file_ + ": " + (p.empty() ? "/" : p) + ": " + std::string(message));
}

std::string DecodeContext::path() const {
  std::string p;
  for (auto& s : path_) p += "/" + s;
  return p;
}

SceneObject* DecodeContext::ResolveObject(std::string_view path) const {
  if (!root_) return nullptr;
  // The scene is reached through the root, so even absolute paths need one.
  if (!path.empty() && path.front() == '/') return root_->scene().Find(path.substr(1));
  return root_->Find(path);
}

Component* DecodeContext::ResolveComponent(std::string_view path, bool (*accept)(const Component&), std::string* why) const {
  std::string_view objectPath = path, typeName;
  // Split at the last colon, "Ragdoll/Head:Kicker" gives object path "Ragdoll/Head" and type
  // "Kicker"; without a colon the type stays empty and accept alone decides.
  if (auto colon = path.rfind(':'); colon != std::string_view::npos) {
    objectPath = path.substr(0, colon);
    typeName = path.substr(colon + 1);
  }
  SceneObject* o = ResolveObject(objectPath);
  if (!o) {
    if (why) *why = "no object at " + std::string(objectPath.empty() ? "the root" : objectPath);
    return nullptr;
  }
  const TypeInfo* wanted = nullptr;
  if (!typeName.empty()) {
    wanted = TypeRegistry::Get().Find(typeName);
    if (!wanted) {
      if (why) *why = "unknown component type " + std::string(typeName);
      return nullptr;
    }
  }
  for (std::size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->component(i);
    if ((!wanted || wanted->isInstance(*c)) && (!accept || accept(*c))) return c;
  }
  if (why) {
    *why = "no " + (wanted ? wanted->name : std::string("component of the expected type")) + " on " +
           std::string(objectPath.empty() ? "the root" : objectPath);
  }
  return nullptr;
}

}  // namespace hurtle
