#pragma once
/// The scene: the object tree, its clocks, its routines and the services that step physics and draw.
/// One frame (RunFrame) runs, in this order:
///   1. OnStart of components that have not started yet
///   2. zero or more physics steps, each: OnStep of every component, routines waiting for a step,
///      then each service's OnPhysicsStep (the body step and the physics reactions of that step)
///   3. OnFrame of every started component
///   4. routines waiting for a frame, for seconds or for a condition
///   5. each service's OnLateFrame (camera follow), then OnDraw
///   6. deferred destruction
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace hurtle {

class Scene;

/// A part of the engine layer that takes part in the frame (physics world, renderer, audio ...).
class SceneService {
 public:
  virtual ~SceneService() = default;
  /// One physics step of `dt` game seconds.
  virtual void OnPhysicsStep(Scene&, float /*dt*/) {}
  virtual void OnLateFrame(Scene&) {}
  virtual void OnDraw(Scene&) {}
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The invisible root; every object of the scene is below it.
  SceneObject& root() { return *root_; }
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Path from the root (see SceneObject::Find).
  SceneObject* Find(std::string_view path) const { return root_->Find(path); }

  Time& time() { return time_; }
  RoutineScheduler& routines() { return routines_; }

  /// Runs one frame of `realSeconds` real time.
  void RunFrame(double realSeconds);
  /// Destroys everything queued for destruction now (RunFrame does it at its end).
  void FlushDestroyed();

  /// While a build scope is open, new components wait: OnCreate/OnEnable run when the outermost
  /// scope closes, object by object in tree order, so a template copy sees all its fields set.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  void AddService(std::unique_ptr<SceneService> service);
  template <class S>
  S* GetService() const {
    for (auto& s : services_)
      if (auto* p = dynamic_cast<S*>(s.get())) return p;
    return nullptr;
  }

  /// Every live component of the scene in the order they were added (inactive ones included).
  template <class Fn>
  void ForEachComponent(Fn&& fn) const {
    for (Component* c : components_)
      if (c) fn(*c);
  }

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component& c);
  void Unregister(Component& c);
  void Activate(Component& c);    // object became active in the hierarchy
  void Deactivate(Component& c);  // object became inactive
  void Enable(Component& c);
  void Disable(Component& c);
  void QueueDestroy(SceneObject& o);
  void QueueDestroy(Component& c);
  void DestroyNow(SceneObject& o);
  void DestroyComponentNow(Component& c);
  void RunStarts();
  void RunPhysicsStep();
  void Compact();
  // Bits of phases_: which per-step and per-frame reactions a component's type may have.
  static constexpr std::uint8_t kStepPhase = 1, kFramePhase = 2;
  void SkipPhase(Component& c, std::uint8_t phase);
  /// Calls `reaction` of every started, enabled component whose type has the phase, in the order
  /// the components were added; those added during the calls wait for the next time.
  void RunPhase(int phase, void (Component::*reaction)());
  /// The components that may take part in a phase: those started and enabled with the phase's
  /// bit, in slot order. A component that starts or is enabled again is added to `added` and
  /// merged in before the phase runs next; when the slots move the list is made again (`stale`).
  /// A phase so visits only these, not every component of the scene.
  struct Live {
    std::vector<std::size_t> slots, added, merged;
    bool stale = true;
  };
  void Joined(const Component& c);
  void SlotsMoved() { live_[0].stale = live_[1].stale = true; }

  Time time_;
  RoutineScheduler routines_;
  std::unique_ptr<SceneObject> root_;
  std::vector<Component*> components_;  // nullptr where a component was removed
  std::vector<std::uint8_t> phases_;      // beside components_: kStepPhase | kFramePhase
  Live live_[2];                          // per phase: step (0), frame (1)
  std::size_t removed_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Ref<Component>> pendingCreate_;  // components added inside a build scope
  std::vector<std::unique_ptr<SceneService>> services_;
  int buildDepth_ = 0;
  bool tearingDown_ = false;
};

}  // namespace hurtle
