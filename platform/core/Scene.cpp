/*
 * Owns the object tree and drives its components through their lives and frames. A component is
 * created in Activate, enabled, started by RunStarts and then called in the step and frame phases
 * while it stays enabled; queued destruction is carried out at the end of the frame. RunFrame
 * fixes the order: time, starts, physics steps, frame reactions, routines, services, destruction,
 * compaction. Reactions may change the scene while it is being walked, so components keep their
 * slots in components_, which are only blanked on removal, and flags change before the reaction
 * they guard.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace hurtle {

Scene::Scene() : routines_(time_), root_(new SceneObject(*this, "")) {}

Scene::~Scene() {
  tearingDown_ = true;
  // Every object gets its OnDisable and OnDestroy, as if destroyed at the end of a frame.
  while (root_->childCount() > 0) {
    // Backwards, because DestroyNow erases the child and would shift the ones after it.
    for (std::size_t i = root_->childCount(); i-- > 0;) DestroyNow(*root_->child(i));
  }
  // Objects go before services, so the services still exist while components are destroyed.
  root_.reset();
  services_.clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  if (!parent) parent = root_.get();
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject* raw = obj.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = parent->activeInHierarchy_;
  parent->children_.push_back(std::move(obj));
  return raw;
}

void Scene::AddService(std::unique_ptr<SceneService> service) { services_.push_back(std::move(service)); }

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
  // Only the outermost EndBuild activates what was built; an unmatched one is ignored.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  auto pending = std::move(pendingCreate_);
  pendingCreate_.clear();
  for (auto& ref : pending)
    if (Component* c = ref.get(); c && c->object_->activeInHierarchy()) Activate(*c);
}

void Scene::Register(Component& c) {
  c.sceneIndex_ = components_.size();
  components_.push_back(&c);
  phases_.push_back(kStepPhase | kFramePhase);
}

void Scene::SkipPhase(Component& c, std::uint8_t phase) {
  if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c)
    phases_[c.sceneIndex_] &= static_cast<std::uint8_t>(~phase);
}

void Scene::Unregister(Component& c) {
  if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c) {
    // Blanked rather than erased: RunPhase and its lists hold slot numbers that must stay good
    // until Compact.
    components_[c.sceneIndex_] = nullptr;
    ++removed_;
  }
}

void Scene::Activate(Component& c) {
  if (c.destroyQueued_ && tearingDown_) return;
  if (building()) {
    if (!c.created_) pendingCreate_.push_back(&c);
    return;
  }
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
    if (!Object::Find(c.id())) return;
  }
  if (c.enabled_ && c.object_->activeInHierarchy() && !c.enabledNow_) Enable(c);
}

void Scene::Deactivate(Component& c) {
  if (c.enabledNow_) Disable(c);
  c.StopAllRoutines();
}

void Scene::Enable(Component& c) {
  if (c.enabledNow_) return;
  c.enabledNow_ = true;
  // A started component goes back onto the phase lists at once; one that has not started joins
  // them in RunStarts.
  if (c.started_) Joined(c);
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
  }
  c.OnEnable();
}

void Scene::Disable(Component& c) {
  if (!c.enabledNow_) return;
  c.enabledNow_ = false;
  c.OnDisable();
}

void Scene::QueueDestroy(SceneObject& o) { destroyObjects_.push_back(&o); }
void Scene::QueueDestroy(Component& c) { destroyComponents_.push_back(&c); }

void Scene::DestroyNow(SceneObject& o) {
  o.destroyQueued_ = true;
  // Reactions first, for the whole subtree, while every object still exists.
  o.Walk(true, [&](const SceneObject& node) {
    // Indexed, with the size read anew each time, since a reaction may add components and move the
    // vector's storage.
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
      Component& c = *node.components_[i];
      if (c.enabledNow_) Disable(c);
      c.StopAllRoutines();
    }
    return true;
  });
  o.Walk(true, [&](const SceneObject& node) {
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
      Component& c = *node.components_[i];
      c.destroyQueued_ = true;
      if (c.created_) {
        // Cleared first, so OnDestroy runs at most once; a component whose OnCreate never ran gets
        // none.
        c.created_ = false;
        c.OnDestroy();
      }
      c.StopAllRoutines();  // OnDestroy may have started one
    }
    return true;
  });
  SceneObject* parent = o.parent_;
  auto& siblings = parent->children_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == &o) {
      std::unique_ptr<SceneObject> doomed = std::move(*it);
      siblings.erase(it);
      doomed.reset();
      break;
    }
  }
}

void Scene::DestroyComponentNow(Component& c) {
  if (c.enabledNow_) Disable(c);
  c.StopAllRoutines();
  if (c.created_) {
    c.created_ = false;
    c.OnDestroy();
  }
  c.StopAllRoutines();
  auto& list = c.object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      doomed.reset();
      break;
    }
  }
}

void Scene::FlushDestroyed() {
  // Destruction reactions may queue more destruction; keep going until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    // A component queued twice is gone by its second entry, where get() gives null.
    for (auto& ref : comps)
      if (Component* c = ref.get()) DestroyComponentNow(*c);
    for (auto& ref : objects)
      if (SceneObject* o = ref.get()) DestroyNow(*o);
  }
}

void Scene::RunStarts() {
  while (!pendingStart_.empty()) {
    // An OnStart may enable further components; they land in the emptied pendingStart_ and the
    // outer loop starts them in the same frame.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->enabledNow_) continue;  // disabled before its start: queued again on enable
      c->started_ = true;
      Joined(*c);
      c->OnStart();
    }
  }
}

void Scene::RunPhysicsStep() {
  time_.inStep_ = true;
  ++time_.stepCount_;
  time_.fixedTime_ += time_.fixedDeltaTime_;
  RunPhase(0, &Component::OnStep);
  routines_.RunStepPhase();
  const float dt = time_.fixedDeltaTime_;
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->OnPhysicsStep(*this, dt);
  time_.inStep_ = false;
}

void Scene::Joined(const Component& c) {
  for (Live& live : live_)
    if (!live.stale) live.added.push_back(c.sceneIndex_);
}

// Calls the reaction, in slot order, on each started and enabled component that has not been taken
// out by SkipPhase. live_[phase] keeps the slots found last time, so the others need no scan; it
// is rebuilt when stale, else merged with the slots Joined has noted. takesPart is asked again
// just before each call, as an earlier call may have disabled or removed the component.
void Scene::RunPhase(int phase, void (Component::*reaction)()) {
  const std::uint8_t bit = phase == 0 ? kStepPhase : kFramePhase;
  const std::size_t n = components_.size();
  const auto takesPart = [&](std::size_t i) {
    const Component* c = components_[i];
    return c && (phases_[i] & bit) && c->started_ && c->enabledNow_;
  };
  Live& live = live_[phase];
  if (live.stale) {
    live.slots.clear();
    for (std::size_t i = 0; i < n; ++i)
      if (takesPart(i)) live.slots.push_back(i);
    live.added.clear();
    live.stale = false;
  } else if (!live.added.empty()) {
    // Merged in slot order, and what no longer takes part (disabled, idle) dropped on the way.
    std::sort(live.added.begin(), live.added.end());
    live.merged.clear();
    // A component disabled and enabled again can be in both lists, hence the unique: slots {1, 4,
    // 7} and added {4, 5} merge to {1, 4, 4, 5, 7}, then {1, 4, 5, 7}.
    std::merge(live.slots.begin(), live.slots.end(), live.added.begin(), live.added.end(), std::back_inserter(live.merged));
    live.merged.erase(std::unique(live.merged.begin(), live.merged.end()), live.merged.end());
    live.slots.clear();
    for (std::size_t slot : live.merged)
      if (slot < n && takesPart(slot)) live.slots.push_back(slot);
    live.added.clear();
  }
  // The list stays as it is during the calls; once a call has started or enabled a component
  // further on, the rest of the scene is visited slot by slot, as the list would be made now.
  const std::size_t listed = live.slots.size();
  for (std::size_t k = 0; k < listed; ++k) {
    const std::size_t slot = live.slots[k];
    const std::size_t joined = live.added.size();
    if (takesPart(slot)) (components_[slot]->*reaction)();
    // With slots 2 and 6 listed, a call on 2 that enables 4 switches to visiting 3, 4, 5, 6 and on
    // up to n. Had it enabled 1, that slot would wait for the next run. A stale list also forces
    // the switch, because Joined notes nothing in it.
    const bool later = live.stale || std::any_of(live.added.begin() + static_cast<std::ptrdiff_t>(joined),
                                                 live.added.end(), [&](std::size_t s) { return s > slot; });
    if (later) {
      for (std::size_t i = slot + 1; i < n; ++i)
        if (takesPart(i)) (components_[i]->*reaction)();
      return;
    }
  }
}

void Scene::RunFrame(double realSeconds) {
  // A NaN, infinite or negative time counts as 0; the frame still runs.
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = static_cast<float>(realSeconds);
  time_.unscaledTime_ += realSeconds;
  // The cap applies after scaling and limits how many steps a stall can cause: with a maximum of
  // 0.1, a 2 s stall at scale 1 moves game time by 0.1, while unscaledTime_ gets the full 2.
  double scaled = std::min(realSeconds * time_.timeScale_, static_cast<double>(time_.maximumDeltaTime_));
  time_.deltaTime_ = static_cast<float>(scaled);
  time_.time_ += scaled;

  // Must come before the phases, which pass over components that have not started.
  RunStarts();

  // Time short of a whole step is carried over: a 0.05 s frame with a 0.02 s step runs two steps
  // and leaves 0.01.
  time_.accumulator_ += scaled;
  // A tiny tolerance so that 0.02 s frames with a 0.02 s step run exactly one step each.
  while (time_.fixedDeltaTime_ > 0 && time_.accumulator_ + 1e-9 >= time_.fixedDeltaTime_) {
    time_.accumulator_ -= time_.fixedDeltaTime_;
    RunPhysicsStep();
  }
  // The tolerance can let a step run slightly early and leave a tiny negative rest.
  if (time_.accumulator_ < 0) time_.accumulator_ = 0;

  RunPhase(1, &Component::OnFrame);
  routines_.RunFramePhase();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->OnLateFrame(*this);
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->OnDraw(*this);
  FlushDestroyed();
  Compact();
}

// At least an eighth of the slots must be empty: of 100, 12 are left alone (96 < 100) and 13 are
// closed up.
void Scene::Compact() {
  // The loops pass over empty slots, so a few are left until they are a good share of the list:
  // closing them up walks every component and moves the slots of the phases' lists.
  if (removed_ == 0 || removed_ * 8 < components_.size()) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < components_.size(); ++r) {
    if (!components_[r]) continue;
    components_[r]->sceneIndex_ = w;
    phases_[w] = phases_[r];
    components_[w++] = components_[r];
  }
  components_.resize(w);
  phases_.resize(w);
  removed_ = 0;
  // The phases' lists still hold the old slot numbers, so this has to follow the move.
  SlotsMoved();
}

}  // namespace hurtle
