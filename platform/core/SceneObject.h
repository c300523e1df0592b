#pragma once
/// A node of the scene tree: name, tag, layer, active flag, transform, ordered children and
/// components. Created through Scene::CreateObject (or a template's Instantiate) and owned by its
/// parent; destroyed whole, deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace hurtle {

class Component;
class Scene;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active when it and every ancestor are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t i) const { return children_[i].get(); }
  /// Moves this object under `newParent` (nullptr: the scene root) at the end of its children.
  /// keepWorldPose keeps the world position and angle; otherwise the local values stay.
  void SetParent(SceneObject* newParent, bool keepWorldPose = true);
  int siblingIndex() const;
  bool IsChildOf(const SceneObject& ancestor) const;

  /// Finds a descendant by a path of names joined by '/'; "Name#2" is the second sibling of that
  /// name. Returns nullptr when any step is missing. Inactive objects are found too.
  SceneObject* Find(std::string_view path) const;
  /// The path from the scene root, in the form Find takes.
  std::string Path() const;

  /// Adds a component. Unless the scene is building a template copy, OnCreate and OnEnable run at
  /// once when the object is active.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  void Attach(std::unique_ptr<Component> component);

  std::size_t componentCount() const { return components_.size(); }
  Component* component(std::size_t i) const { return components_[i].get(); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDoomed(*c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDoomed(*c)) out.push_back(t);
    return out;
  }
  /// This object first, then its descendants depth first; inactive ones only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const SceneObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  /// This object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  /// Visits this object and its descendants depth first (pre-order). An inactive object is visited
  /// only with includeInactive, and then its subtree too. `fn` returns false to stop the walk.
  template <class Fn>
  bool Walk(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_ && parent_) return true;
    if (!fn(*this)) return false;
    for (auto& c : children_)
      if (!c->Walk(includeInactive, fn)) return false;
    return true;
  }

  /// Defers the destruction of this object and its subtree to the end of the frame. The
  /// subtree's components are told at once through OnDestroyQueued, so nothing of it takes part
  /// in physics until it is gone.
  void Destroy();
  /// Destroy was called on this object or on one of its ancestors.
  bool destroyQueued() const;

 private:
  friend class Scene;
  friend class Component;
  SceneObject(Scene& scene, std::string name);
  static bool IsDoomed(const Component& c);
  void UpdateActive(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hurtle
