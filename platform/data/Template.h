#pragma once
/// A template: a tree of scene objects with their components and designer fields, read from a JSON
/// file and validated once. Instantiate builds a copy in a scene; every reference inside the template
/// points into the copy.
///
/// File form:
///   {"name": "Bomb", "tag": "Untagged", "layer": "Default", "active": true,
///    "position": [0, 0], "angle": 0, "scale": [1, 1],
///    "components": [{"type": "RigidBody", "mass": 2}, ...],
///    "children": [ ...objects... ]}
/// A child may instead name another template: {"template": "Items/Bomb", "name": ..., "position": ...,
/// "override": {"Bomb": {"tags": ["Ragdoll"]}}} copies that template there, with fields of its root's
/// components overridden.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/data/Data.h"
#include "platform/data/FieldCodec.h"

namespace hurtle {

class Scene;
class SceneObject;
class Template;

class Template {
 public:
  /// Parses and validates. On failure returns nullptr and sets `error` to "<file>: <json path>: <what>".
  /// While checks wait for the first copy (below), a file is only parsed.
  static std::shared_ptr<const Template> FromFile(const std::string& file, std::string& error);
  /// While on, a template read from a file is parsed but not built in a scratch copy: a game that
  /// only ever copies one level and one vehicle of the catalogues (the level simulator's) does not
  /// build every one of them once more to check it. Its first copy reports what the check would
  /// have (logged, as a copy of a broken template does), and Resources::Load checks a template it
  /// kept unchecked when it is asked for it again while this is off. Main thread only.
  static void CheckOnFirstCopy(bool on);
  static bool checkingOnFirstCopy();
  /// The template was built in a scratch copy without errors.
  bool checked() const { return checked_; }
  /// Checks a template read while checks waited for its first copy (true at once for one checked
  /// already); false with `error` as FromFile would have set it.
  bool Check(std::string& error) const;
  /// `name` identifies it in messages and in references (the resource path for resource templates).
  static std::shared_ptr<const Template> FromText(std::string_view json, const std::string& name, std::string& error);
  static std::shared_ptr<const Template> FromData(Data root, const std::string& name, std::string& error);

  /// Resource path ("Levels/00_Stairs") or file name.
  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  /// The root object's "name".
  const std::string& objectName() const { return objectName_; }
  const Data& data() const { return root_; }

  /// Sets a designer field of a component on the root (the first of that type) in the template
  /// itself, so every later copy carries it from its creation on. The game writes a level's catalogue
  /// index this way. False when the root has no such component; the value is checked at the next copy.
  bool SetRootField(std::string_view componentType, std::string field, Data value) const;

  /// Builds a copy under `parent` (nullptr: the scene root) at the template's own pose. The copy's
  /// components get OnCreate/OnEnable after the whole copy is built. Never fails for a validated template.
  SceneObject* Instantiate(Scene& scene, SceneObject* parent = nullptr) const;
  /// The same at a world position and angle (degrees).
  SceneObject* Instantiate(Scene& scene, SceneObject* parent, Vec3 position, float angle) const;
  /// For scene files ({"scene": true, "children": [...]}): builds the children straight under the
  /// scene root; references are paths from the scene root.
  void InstantiateAsScene(Scene& scene) const;
  bool isScene() const { return isScene_; }

 private:
  Template() = default;
  /// Parsed, with its top level checked; built in a scratch copy when `check`.
  static std::shared_ptr<const Template> Read(std::string_view json, const std::string& name, bool check,
                                              std::string& error);
  static std::shared_ptr<Template> Parsed(Data root, const std::string& name, std::string& error);
  friend class TemplateBuilder;
  friend class Resources;
  std::string name_, file_, objectName_;
  mutable Data root_;  // SetRootField writes game-owned fields into it
  bool isScene_ = false;
  mutable bool checked_ = false;
};

template <>
struct AssetLoader<Template> {
  /// `name` is a resource path below assets/Resources, without ".json".
  static std::shared_ptr<const Template> Load(std::string_view name, std::string& error);
  static std::string NameOf(const Template& t) { return t.name(); }
};

}  // namespace hurtle
