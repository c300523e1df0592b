/*
 * StopExplosion clears the animator's flag first, before the bomb is deactivated, and checks the
 * two references separately, so that either one works without the other.
 */
#include "Scripts/Animations/ExplosionStop.h"

#include "platform/anim/Animator.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void ExplosionStop::StopExplosion() {
  if (Animator* a = _animator.get()) a->SetBool("Explode", false);
  if (SceneObject* bomb = _bomb.get()) bomb->SetActive(false);
}

void ExplosionStop::Register(TypeRegistry& r) {
  r.Register<ExplosionStop>("ExplosionStop")
      .Field("_animator", &ExplosionStop::_animator)
      .Field("_bomb", &ExplosionStop::_bomb)
      .Operation("StopExplosion", &ExplosionStop::StopExplosion);
}
