#pragma once
/// Base of every behaviour. A component lives on one SceneObject, which owns it.
/// Reactions, all called by the scene on the main thread:
///   OnCreate   once, the first time the object is active in the hierarchy (even if disabled)
///   OnEnable   each time it becomes enabled and active;  OnDisable  the reverse
///   OnStart    once, before its first OnFrame (at the start of the next frame)
///   OnStep     every physics step, before the body step; OnFrame  every frame
///   OnDestroy  when destroyed, if OnCreate ran
///   physics reactions (collisions, triggers, joint breaks), delivered after each step to enabled
///   components of active objects.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hurtle {

class SceneObject;
class Scene;
class Transform;
class Time;
struct Collision;
struct TriggerContact;
class Joint;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Defers destruction of this component to the end of the frame.
  void Destroy();
  /// Destroy was called (the component is still readable until the end of the frame).
  bool destroyQueued() const { return destroyQueued_; }

  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  /// A component whose type overrides neither is skipped by the scene after the first call.
  virtual void OnStep();
  virtual void OnFrame();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// At once, when this component's object or one of its ancestors is queued for destruction:
  /// the component leaves the world now (bodies, shapes) instead of at the end of the frame.
  virtual void OnDestroyQueued() {}
  virtual void OnCollisionBegin(const Collision&) {}
  virtual void OnCollisionEnd(const Collision&) {}
  virtual void OnTriggerEnter(const TriggerContact&) {}
  virtual void OnTriggerLeave(const TriggerContact&) {}
  /// `joint` is the joint that broke, still readable during the call; it is destroyed after it.
  virtual void OnJointBreak(Joint&) {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class RoutineScheduler;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;     // OnCreate ran
  bool enabledNow_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;     // OnStart ran
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  int routineCount_ = 0;
  std::size_t sceneIndex_ = 0;  // slot in the scene's update list
};

}  // namespace hurtle

#include "platform/core/SceneObject.h"

template <class T>
T* hurtle::Component::GetComponent() const {
  return object_->GetComponent<T>();
}
