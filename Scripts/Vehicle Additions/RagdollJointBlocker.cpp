/*
 * Locks the figure's hinges when the fire button is released and starts a timed routine that gives
 * them back. The saved limits live in the SubjectPusher on the same object, so without one the
 * lock and the restore do nothing.
 */
#include "Scripts/Vehicle Additions/RagdollJointBlocker.h"

#include "Scripts/Controls/FireButton.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void RagdollJointBlocker::OnCreate() { _subjectPusher = GetComponent<SubjectPusher>(); }

void RagdollJointBlocker::OnEnable() {
  _fireListener = FireButton::OnFireButtonChange.Add([this](bool r, float f) { BlockAllJoints(r, f); });
}

void RagdollJointBlocker::OnDisable() { FireButton::OnFireButtonChange.Remove(_fireListener); }

void RagdollJointBlocker::BlockAllJoints(bool fireButtonReleased, float) {
  // The callback also reports while the button isn't released; those calls must not lock anything.
  if (!fireButtonReleased) return;
  if (SubjectPusher* p = _subjectPusher.get()) p->SaveAndBlockAllHingeLimits();
  StartRoutine(RestoreAfter(_jointsBlockTime));
}

Routine RagdollJointBlocker::RestoreAfter(float seconds) {
  // The pusher is looked up again after the wait, as it may have gone in the meantime.
  co_await WaitSeconds{seconds};
  if (SubjectPusher* p = _subjectPusher.get()) p->RestoreAllHingeLimits();
}

void RagdollJointBlocker::Register(TypeRegistry& r) {
  r.Register<RagdollJointBlocker>("RagdollJointBlocker")
      .Field("_jointsBlockTime", &RagdollJointBlocker::_jointsBlockTime)
      .Field("canUnblockByForce", &RagdollJointBlocker::canUnblockByForce);
}
