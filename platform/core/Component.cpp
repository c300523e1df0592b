#include "platform/core/Component.h"

#include "platform/core/Scene.h"

namespace hurtle {

Component::~Component() {
  if (object_) object_->scene().Unregister(*this);
}

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Time& Component::time() const { return object_->scene().time(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!created_ || !object_->activeInHierarchy()) return;
  if (on)
    scene().Enable(*this);
  else if (enabledNow_)
    scene().Disable(*this);
}

bool Component::isActiveAndEnabled() const { return enabledNow_; }

// Reached only by types that do not override them: the scene then stops calling them, which saves
// a virtual call per idle component (most of a scene) every step and frame.
void Component::OnStep() { scene().SkipPhase(*this, Scene::kStepPhase); }
void Component::OnFrame() { scene().SkipPhase(*this, Scene::kFramePhase); }

void Component::Destroy() {
  if (destroyQueued_) return;
  destroyQueued_ = true;
  scene().QueueDestroy(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!object_->activeInHierarchy()) return 0;  // like a routine ended at once by deactivation
  return scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { scene().routines().Stop(id); }

void Component::StopAllRoutines() {
  if (routineCount_ > 0) scene().routines().StopAll(*this);
}

}  // namespace hurtle
