/*
 * Looks up and changes a live scene by text: object paths lead to objects, and "Type.member" leads
 * to a component and one of its registered fields or operations. Get, Set and Call all go through
 * Member, which splits the text and lets Component find the match on the object. Values coming in
 * pass through Decode and a DecodeContext that collects errors; values going out are encoded to
 * Data and turned into JSON. A failed lookup returns null or false and leaves a message that often
 * lists the names that do exist.
 */
#include "app/SceneQuery.h"

#include <cmath>

#include "app/GameState.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Data.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;
using nlohmann::json;

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string TypeName(const Component& c) {
  const TypeInfo* t = TypeRegistry::Get().TypeOf(c);
  return t ? t->name : std::string("(unregistered)");
}

// Splits at the first dot, and both halves must hold something: "Toggle." and ".isOn" are refused,
// while "A.b.c" gives "A" and "b.c". The results are views into `member`, so its text must outlive
// them.
bool Split(std::string_view member, std::string_view& type, std::string_view& name, const char* what,
           std::string& error) {
  const auto dot = member.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size()) {
    error = std::string("expected Type.") + what + " (like Toggle.isOn), not " + Quoted(member);
    return false;
  }
  type = member.substr(0, dot);
  name = member.substr(dot + 1);
  return true;
}

// "value: /2: expected a number, got ..." becomes "at /2: expected a number, got ...".
std::string DecodeMessage(const DecodeContext& ctx) {
  if (ctx.errors().empty()) return "bad value";
  // Only the first error is reported. One about the value as a whole has the path "/", which says
  // nothing and is dropped: "value: /: expected a number" becomes "expected a number".
  std::string m = ctx.errors().front();
  const std::string prefix = ctx.file() + ": ";
  if (m.rfind(prefix, 0) == 0) m.erase(0, prefix.size());
  if (m.rfind("/: ", 0) == 0) m.erase(0, 3);
  else m = "at " + m;
  return m;
}

}  // namespace

json SceneQuery::ToJson(const Data& d) {
  switch (d.kind()) {
    case Data::Kind::Null: return nullptr;
    case Data::Kind::Bool: return d.asBool();
    case Data::Kind::Int: return d.asInt();
    // JSON has no infinity or NaN, so these come out as null.
    case Data::Kind::Float: return std::isfinite(d.asNumber()) ? json(d.asNumber()) : json(nullptr);
    case Data::Kind::String: return d.asString();
    case Data::Kind::Array: {
      json a = json::array();
      for (const Data& e : d.elements()) a.push_back(ToJson(e));
      return a;
    }
    case Data::Kind::Object: {
      json o = json::object();
      for (const auto& [k, v] : d.items()) o[k] = ToJson(v);
      return o;
    }
  }
  return nullptr;
}

SceneObject* SceneQuery::Lookup(std::string_view path) const {
  std::string error;
  return Object(path, error);
}

// The whole path is tried as an object first, so an object with a colon in its name is still
// found. `component` is set only when the "Path:Type" form matched, and is null otherwise.
SceneObject* SceneQuery::Object(std::string_view path, std::string& error, hurtle::Component** component) const {
  if (component) *component = nullptr;
  if (path.empty()) {
    error = "a path is needed (names from the scene root joined by /)";
    return nullptr;
  }
  SceneObject* o = scene_.Find(path);
  // An object waiting to be destroyed counts as missing.
  if (o && !o->destroyQueued()) return o;
  // "Path:Type", as references read; type names never hold a '/' or a ':'.
  if (const auto colon = path.rfind(':'); colon != std::string_view::npos && colon > 0 &&
                                          path.find('/', colon) == std::string_view::npos) {
    const std::string_view typeName = path.substr(colon + 1);
    SceneObject* holder = Object(path.substr(0, colon), error);
    if (!holder) return nullptr;
    const TypeInfo* type = nullptr;
    hurtle::Component* c = Component(*holder, typeName, type, error);
    if (!c) return nullptr;
    if (component) *component = c;
    return holder;
  }
  // Name the deepest part that exists, which is usually where the typo is.
  std::string_view known = path;
  SceneObject* parent = nullptr;
  // For "Menu/Main/Plya" this tries "Menu/Main", then "Menu", and stops at the first that exists.
  // A path without a slash has no parent to try, so the message gets no list of children.
  while (!known.empty()) {
    const auto slash = known.rfind('/');
    if (slash == std::string_view::npos) break;
    known = known.substr(0, slash);
    if ((parent = scene_.Find(known))) break;
  }
  error = "no object at " + Quoted(path);
  if (parent) {
    std::string children;
    // Twenty names at most, to keep the message readable under a crowded parent.
    for (std::size_t i = 0; i < parent->childCount() && i < 20; ++i)
      children += (children.empty() ? "" : ", ") + parent->child(i)->name();
    error += " (" + std::string(known) + " has " + (children.empty() ? std::string("no children") : children) + ")";
  }
  return nullptr;
}

json SceneQuery::Describe(const SceneObject& o) {
  const Vec3 p = o.transform().position();
  json components = json::array(), children = json::array();
  for (std::size_t i = 0; i < o.componentCount(); ++i)
    if (!o.component(i)->destroyQueued()) components.push_back(TypeName(*o.component(i)));
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (!o.child(i)->destroyQueued()) children.push_back(o.child(i)->name());
  return {{"path", o.Path()},
          {"active", o.activeInHierarchy()},
          {"activeSelf", o.activeSelf()},
          {"position", {GameState::Shortest(p.x), GameState::Shortest(p.y), GameState::Shortest(p.z)}},
          {"angle", GameState::Shortest(o.transform().angle())},
          {"tag", o.tag()},
          {"layer", o.layer()},
          {"layerName", Layers::LayerToName(o.layer())},
          {"components", components},
          {"children", children}};
}

// An unregistered type still gets a description, with its fields left empty. The path has the
// "Path:Type" form that Object reads, so it can be used for another lookup.
json SceneQuery::Describe(const hurtle::Component& c) {
  json fields = json::object();
  const TypeInfo* type = TypeRegistry::Get().TypeOf(c);
  if (type)
    for (const FieldInfo* f : type->AllFields()) fields[f->name] = ToJson(f->encode(c));
  json out = {{"path", c.object().Path() + ":" + TypeName(c)},
              {"type", TypeName(c)},
              {"enabled", c.enabled()},
              {"fields", fields}};
  // The playing state is not among the encoded fields, so it is added beside them.
  if (const auto* animator = dynamic_cast<const Animator*>(&c)) {
    out["state"] = animator->currentState();
    out["stateTime"] = GameState::Shortest(animator->stateTime());
  }
  return out;
}

// An unknown type is an error, but a known type that no object has is a success with an empty
// array.
bool SceneQuery::Find(std::string_view typeName, json& paths, std::string& error) const {
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    error = "unknown component type " + Quoted(typeName);
    return false;
  }
  paths = json::array();
  scene_.root().Walk(true, [&](const SceneObject& o) {
    if (&o == &scene_.root() || o.destroyQueued()) return true;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
      const hurtle::Component& c = *o.component(i);
      if (!c.destroyQueued() && type->isInstance && type->isInstance(c)) {
        paths.push_back(o.Path());
        // One match is enough: an object with two such components is listed once.
        break;
      }
    }
    return true;
  });
  return true;
}

// The first live match wins, so a second component of the same type on the object cannot be
// reached by name. `type` is set as soon as the name is known, even when the object has no such
// component.
hurtle::Component* SceneQuery::Component(SceneObject& o, std::string_view typeName, const TypeInfo*& type,
                                         std::string& error) const {
  type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    error = "unknown component type " + Quoted(typeName);
    return nullptr;
  }
  std::string present;
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    hurtle::Component* c = o.component(i);
    if (c->destroyQueued()) continue;
    if (type->isInstance && type->isInstance(*c)) return c;
    // Collects the types passed over, so the error can say what the object does have.
    present += (present.empty() ? "" : ", ") + TypeName(*c);
  }
  error = Quoted(o.Path()) + " has no " + std::string(typeName) + " (its components: " +
          (present.empty() ? std::string("none") : present) + ")";
  return nullptr;
}

// `type` comes back as the type named in the text, which need not be the component's own, and the
// callers look up the field or operation from there.
hurtle::Component* SceneQuery::Member(SceneObject& o, std::string_view member, const char* what, const TypeInfo*& type,
                                      std::string_view& name, std::string& error) const {
  std::string_view typeName;
  if (!Split(member, typeName, name, what, error)) return nullptr;
  return Component(o, typeName, type, error);
}

// `value` is written only on success; an unknown field is answered with the names of the fields
// there are.
bool SceneQuery::Get(SceneObject& o, std::string_view member, json& value, std::string& error) const {
  std::string_view fieldName;
  const TypeInfo* type = nullptr;
  hurtle::Component* c = Member(o, member, "field", type, fieldName, error);
  if (!c) return false;
  const FieldInfo* field = type->FindField(fieldName);
  if (!field) {
    std::string names;
    for (const FieldInfo* f : type->AllFields()) names += (names.empty() ? "" : ", ") + f->name;
    error = type->name + " has no field " + Quoted(fieldName) + " (its fields: " +
            (names.empty() ? std::string("none") : names) + ")";
    return false;
  }
  value = ToJson(field->encode(*c));
  return true;
}

bool SceneQuery::Decode(std::string_view text, const std::string& typeName, Data& out, std::string&) const {
  // JSON when it is JSON; otherwise the text itself, so paths, enum names and words need no
  // quotes. A string field takes any text that is not a JSON string as it stands ("12" too).
  std::string parseError;
  // For a number field, 12 becomes a number, and a word becomes a string that is left for the
  // field's own decoding to judge. For a string field, 12 stays text, while "12" in quotes loses
  // its quotes.
  if (Data::Parse(text, out, parseError) && (typeName != "string" || out.isString())) return true;
  out = Data(std::string(text));
  return true;
}

bool SceneQuery::Set(SceneObject& o, std::string_view member, std::string_view valueText, json& value,
                     std::string& error) const {
  std::string_view fieldName;
  const TypeInfo* type = nullptr;
  hurtle::Component* c = Member(o, member, "field", type, fieldName, error);
  if (!c) return false;
  const FieldInfo* field = type->FindField(fieldName);
  if (!field) return Get(o, member, value, error);  // the same message
  // Empty text means the value was forgotten. An empty string has to be written as two quotes,
  // which parse as JSON.
  if (valueText.empty()) {
    error = std::string("set needs a value for ") + std::string(member) + " (" + field->typeName + ")";
    return false;
  }
  Data d;
  if (!Decode(valueText, field->typeName, d, error)) return false;
  DecodeContext ctx("value", &scene_.root());
  field->decode(*c, d, ctx);
  if (ctx.failed()) {
    error = "bad value for " + std::string(member) + " (" + field->typeName + "): " + DecodeMessage(ctx);
    return false;
  }
  // Read back from the component, so the caller sees what the field holds now and not what was
  // typed.
  value = ToJson(field->encode(*c));
  return true;
}

bool SceneQuery::Call(SceneObject& o, std::string_view member, std::string_view argText, std::string& error) const {
  std::string_view opName;
  const TypeInfo* type = nullptr;
  hurtle::Component* c = Member(o, member, "Operation", type, opName, error);
  if (!c) return false;
  const OperationInfo* op = type->FindOperation(opName);
  if (!op) {
    std::string names;
    // Each type lists only its own operations, so the base types are walked to name the inherited
    // ones too.
    for (const TypeInfo* t = type; t; t = t->base)
      for (const OperationInfo& each : t->operations) names += (names.empty() ? "" : ", ") + each.name;
    error = type->name + " has no operation " + Quoted(opName) + " (its operations: " +
            (names.empty() ? std::string("none") : names) + ")";
    return false;
  }
  Data arg;
  // An argument that is missing and one that is not wanted are both refused before anything runs.
  if (op->takesArgument) {
    if (argText.empty()) {
      error = std::string(member) + " takes an argument (" + op->argumentType + ")";
      return false;
    }
    if (!Decode(argText, op->argumentType, arg, error)) return false;
  } else if (!argText.empty()) {
    error = std::string(member) + " takes no argument";
    return false;
  }
  DecodeContext ctx("argument", &scene_.root());
  // The check comes before the call, so an argument that fails it does not reach the operation.
  // Without an argument, the default Data is checked and passed on.
  op->check(arg, ctx);
  if (ctx.failed()) {
    error = "bad argument for " + std::string(member) + " (" + op->argumentType + "): " + DecodeMessage(ctx);
    return false;
  }
  op->invoke(*c, arg, &scene_.root());
  return true;
}

// The label may sit on a child, so a button's path is enough to read its caption. `text` stays as
// it was when there is no label.
bool SceneQuery::Text(const SceneObject& o, std::string& text, std::string& error) {
  const TextLabel* label = o.GetComponentInChildren<TextLabel>(true);
  if (!label) {
    error = "no label at or below " + Quoted(o.Path());
    return false;
  }
  text = label->text;
  return true;
}
