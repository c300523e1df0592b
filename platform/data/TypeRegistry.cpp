/*
 * Keeps component types by name and by C++ type, and looks up fields and operations along a type's
 * chain of bases. types_ owns the entries and both maps point to them; being on the heap, they
 * stay put as more are added. A base must be registered before Base<B>() names it, or the link
 * stays null.
 */
#include "platform/data/TypeRegistry.h"

#include <algorithm>

namespace hurtle {

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  if (auto it = byName_.find(name); it != byName_.end()) {
    TypeInfo& old = *it->second;
    // Must come before the reset, which loses the old key. Reusing the entry in place keeps
    // pointers to it valid.
    byType_.erase(old.type);
    old = TypeInfo{};
    old.name = name;
    old.type = type;
    byType_[type] = &old;
    return old;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[name] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& c) const {
  auto it = byType_.find(std::type_index(typeid(c)));
  if (it != byType_.end()) return it->second;
  // An unregistered subclass: the most derived registered type it is an instance of.
  const TypeInfo* best = nullptr;
  for (auto& t : types_) {
    if (!t->isInstance || !t->isInstance(c)) continue;
    // With B based on A, a subclass of B gives B whichever is met first, as A never replaces B.
    if (!best || t->IsA(*best)) best = t.get();
  }
  return best;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // A field that repeats a base's name hides it here, while AllFields lists both.
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& o : t->operations)
      if (o.name == op) return &o;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

}  // namespace hurtle
