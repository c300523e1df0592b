/*
 * Keeps the scene tree consistent: each object owns its children and components and holds a plain
 * pointer up to its parent. Activity is cached per object and pushed downward, so SetActive and
 * SetParent both end in UpdateActive, which passes each affected component to the scene. Destroy
 * only marks and queues an object, and lookups by path skip it from then on.
 */
#include "platform/core/SceneObject.h"

#include <charconv>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hurtle {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children first, then our components; both unregister from the scene in their destructors.
  children_.clear();
  // Left to the implicit member destruction, components would go before children, because members
  // die in reverse order of declaration.
  components_.clear();
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("layer {} of {} is outside 0..31", layer, Path());
    return;
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged state ends the descent, as nothing below can change either. Setting a child
  // active under an inactive parent stops here, and the parent's own activation reaches it later.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: reactions may add components or children while we walk.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy_ != now) return;  // a reaction flipped us back; that call handled the rest
    if (now)
      scene_->Activate(*components_[i]);
    else
      scene_->Deactivate(*components_[i]);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (activeInHierarchy_ != now) return;
    children_[i]->UpdateActive(now);
  }
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
  if (!newParent) newParent = &scene_->root();
  // A move into the own subtree would cut a cycle off the tree. The root also returns here for any
  // target in its tree, so parent_ can be dereferenced below.
  if (newParent == parent_ || newParent == this || newParent->IsChildOf(*this)) return;
  // The world pose is read before relinking because it is composed through the current parent.
  Vec3 pos = transform_.position();
  float ang = transform_.angle();
  std::unique_ptr<SceneObject> self;
  auto& siblings = parent_->children_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      // Ownership is taken out before the erase, which would otherwise delete this object.
      self = std::move(*it);
      siblings.erase(it);
      break;
    }
  }
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  if (keepWorldPose) {
    transform_.SetPosition(pos);
    transform_.SetAngle(ang);
  } else {
    transform_.SetLocalPosition(transform_.localPosition());  // bump the version: the world pose moved
  }
  // Runs last, so that reactions already see the new parent and pose.
  UpdateActive(newParent->activeInHierarchy_);
}

int SceneObject::siblingIndex() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return -1;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty steps are skipped: "/a//b" equals "a/b", and an empty path yields this object.
    if (step.empty()) continue;
    int wanted = 1;
    // "Crate#2" asks for the second Crate. The whole tail must be a number of at least 1, so
    // "Crate#x" and "Crate#0" are looked up as literal names.
    if (std::size_t hash = step.rfind('#'); hash != std::string_view::npos) {
      int n = 0;
      auto tail = step.substr(hash + 1);
      auto [p, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), n);
      if (ec == std::errc() && p == tail.data() + tail.size() && n >= 1) {
        wanted = n;
        step = step.substr(0, hash);
      }
    }
    const SceneObject* next = nullptr;
    int seen = 0;
    for (auto& c : at->children_) {
      // Objects queued for destruction are not counted, so a replacement of the same name is found
      // while the old one still waits.
      if (c->name_ == step && !c->destroyQueued_ && ++seen == wanted) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
  if (!parent_) return "";
  std::string up = parent_->Path();
  std::string me = name_;
  int index = 0, total = 0;
  for (auto& c : parent_->children_) {
    if (c->name_ != name_) continue;
    ++total;
    if (c.get() == this) index = total;
  }
  // The first of equal names stays bare, matching the default of 1 in Find: Crate, Crate#2,
  // Crate#3.
  if (index > 1) me += "#" + std::to_string(index);
  return up.empty() ? me : up + "/" + me;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The back pointer and the ownership are in place before the scene learns of the component,
  // since activation may run its reactions at once.
  c.object_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
  if (activeInHierarchy_) scene_->Activate(c);
}

bool SceneObject::destroyQueued() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o->destroyQueued_) return true;
  return false;
}

bool SceneObject::IsDoomed(const Component& c) { return c.destroyQueued_; }

void SceneObject::Destroy() {
  if (destroyQueued_ || !parent_) return;
  // Set before the reactions run, so a reaction that calls Destroy again returns early and the
  // object is queued once.
  destroyQueued_ = true;
  scene_->QueueDestroy(*this);
  // Index loop: a reaction may add components.
  Walk(true, [](const SceneObject& node) {
    for (std::size_t i = 0; i < node.components_.size(); ++i)
      if (Component& c = *node.components_[i]; c.created_) c.OnDestroyQueued();
    return true;
  });
}

}  // namespace hurtle
