/*
 * Lets a vehicle that starts by its own control pass for a fire-button launch, so listeners of the
 * button event need no second path.
 */
#include "Scripts/Vehicle Additions/SelfLaunch.h"

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectPusher.h"

using namespace hurtle;

namespace {
void HideBottomControls(GameManager* gm) {
  if (SceneObject* bottom = gm ? gm->_canvasBottomControls.get() : nullptr) bottom->SetActive(false);
}
}  // namespace

void SelfLaunch::WakeParts(GameManager* gm, SubjectPusher* pusher) {
  HideBottomControls(gm);
  if (pusher) {
    pusher->SetDynamicAllSubjectParts(true);
    pusher->_canAccelerateMotors = true;
  }
}

void SelfLaunch::Announce(Component& owner, GameManager* gm, SubjectPusher* pusher, float restWatchDelay) {
  // Set before the event, so its listeners already find the restart allowed.
  if (gm) gm->_canRestart = true;
  FireButton::OnFireButtonChange.Invoke(true, 0);
  if (pusher) owner.StartRoutine(pusher->DelayToTestZeroSpeed(true, restWatchDelay));
  // Repeated here for callers that skip WakeParts.
  HideBottomControls(gm);
}
