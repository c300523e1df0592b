/*
 * Drives a spike's animator through two bools, raised together after a delay and lowered together
 * by Reset. StartSpike returns at once, because the waiting is done in a routine.
 */
#include "Scripts/Items/Spike.h"

#include "platform/anim/Animator.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void Spike::OnCreate() { _animator = GetComponent<Animator>(); }

void Spike::StartSpike() { StartRoutine(ShowAfterDelay()); }

Routine Spike::ShowAfterDelay() {
  co_await WaitSeconds{_startDelay};
  // Checked after the wait, since the animator may have gone in the meantime.
  if (Animator* a = _animator.get()) {
    a->SetBool("ShowSpike", true);
    a->SetBool("HideSpike", true);
  }
}

void Spike::Reset() { StopAnimatorFlags(); }

void Spike::StopAnimatorFlags() {
  if (Animator* a = _animator.get()) {
    a->SetBool("ShowSpike", false);
    a->SetBool("HideSpike", false);
  }
}

void Spike::Register(TypeRegistry& r) {
  r.Register<Spike>("Spike")
      .Field("_startDelay", &Spike::_startDelay)
      .Operation("StartSpike", &Spike::StartSpike)
      .Operation("Reset", &Spike::Reset);
}
