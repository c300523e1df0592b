/*
 * While enabled, listens for fire button changes; one with the released flag set starts a routine
 * that waits _timeToAction and then invokes the designer event.
 */
#include "Scripts/Vehicle Additions/ActionInTime.h"

#include "Scripts/Controls/FireButton.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void ActionInTime::OnEnable() {
  _fireListener = FireButton::OnFireButtonChange.Add([this](bool r, float f) { StartTimerToAction(r, f); });
}

// Without this the button would keep calling the lambda, whose captured this may be gone.
void ActionInTime::OnDisable() { FireButton::OnFireButtonChange.Remove(_fireListener); }

void ActionInTime::StartTimerToAction(bool fireButtonReleased, float) {
  if (fireButtonReleased) StartRoutine(InvokeAfter(_timeToAction));
}

Routine ActionInTime::InvokeAfter(float seconds) {
  co_await WaitSeconds{seconds};
  OnTimer.Invoke();
}

void ActionInTime::Register(TypeRegistry& r) {
  r.Register<ActionInTime>("ActionInTime")
      .Field("_timeToAction", &ActionInTime::_timeToAction)
      .Field("OnTimer", &ActionInTime::OnTimer);
}
