#pragma once
/// The driver's view of the scene tree: objects by path, components by registered type, their
/// designer fields read and written through the type registry, and their designer operations.
/// Every failure comes back as a message that names what was missing and what is there instead.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace hurtle {
class Component;
class Data;
class Scene;
class SceneObject;
struct TypeInfo;
}  // namespace hurtle

class SceneQuery {
 public:
  explicit SceneQuery(hurtle::Scene& scene) : scene_(scene) {}

  /// The object at `path` ("Canvases/Fire/FireButton", "Name#2"); null with the reason in `error`.
  /// The path may end in ":Type", the way a reference reads ("Door:MovingBlockRb"): the object must
  /// then carry a component of that type (or of a type derived from it), which `component` receives
  /// when given (null without ":Type").
  hurtle::SceneObject* Object(std::string_view path, std::string& error, hurtle::Component** component = nullptr) const;
  /// The object at `path` as Object finds it, or null; for lookups repeated every frame.
  hurtle::SceneObject* Lookup(std::string_view path) const;
  /// active, activeSelf, position, angle, tag, layer, components, children.
  static nlohmann::json Describe(const hurtle::SceneObject& o);
  /// path ("Path:Type"), type, enabled and every registered field; for an Animator also its
  /// current state and the seconds spent in it.
  static nlohmann::json Describe(const hurtle::Component& c);
  /// Paths of every object carrying a component of the type, active or not, in hierarchy order.
  bool Find(std::string_view typeName, nlohmann::json& paths, std::string& error) const;

  /// `member` is "Type.field"; Type may be a base type (Selectable.interactable on a Button).
  bool Get(hurtle::SceneObject& o, std::string_view member, nlohmann::json& value, std::string& error) const;
  /// `valueText` is JSON, or else plain text taken as a string (a path, an enum name); for a string
  /// field any text that is not a JSON string is taken as it is.
  /// On success `value` holds the field as it now reads.
  bool Set(hurtle::SceneObject& o, std::string_view member, std::string_view valueText, nlohmann::json& value,
           std::string& error) const;
  /// `member` is "Type.Operation"; `argText` is empty or the argument (JSON, or plain text for a string).
  bool Call(hurtle::SceneObject& o, std::string_view member, std::string_view argText, std::string& error) const;
  /// The text of the label on the object or the first one below it.
  static bool Text(const hurtle::SceneObject& o, std::string& text, std::string& error);

  static nlohmann::json ToJson(const hurtle::Data& d);

 private:
  hurtle::Component* Component(hurtle::SceneObject& o, std::string_view typeName, const hurtle::TypeInfo*& type,
                               std::string& error) const;
  /// "Type.name": the component of that type on the object, with `name` the part after the dot.
  hurtle::Component* Member(hurtle::SceneObject& o, std::string_view member, const char* what,
                            const hurtle::TypeInfo*& type, std::string_view& name, std::string& error) const;
  bool Decode(std::string_view text, const std::string& typeName, hurtle::Data& out, std::string& error) const;
  hurtle::Scene& scene_;
};
