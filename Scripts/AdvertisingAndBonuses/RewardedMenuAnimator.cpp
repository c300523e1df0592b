/*
 * A per-frame timer turns elapsed time into animator triggers, with one flag for the first bounce
 * and one for a bounce that is due.
 */
#include "Scripts/AdvertisingAndBonuses/RewardedMenuAnimator.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void RewardedMenuAnimator::OnEnable() {
  _canStart = true;
  _currentDelay = 0;
  if (Animator* a = _animator.get()) a->Rebind();
}

void RewardedMenuAnimator::OnDisable() { _canStart = false; }

void RewardedMenuAnimator::OnFrame() {
  _currentDelay += time().deltaTime();
  if (_currentDelay >= _startDelay && _canStart) {
    _currentDelay = 0;
    _canStart = false;
    _canShow = true;
  }
  // The first bounce sets _canShow just above, so it fires in the same frame.
  if (_canShow) {
    _canShow = false;
    _currentDelay = 0;
    if (Animator* a = _animator.get()) a->SetTrigger("Bouncing");
  }
  // Tested after the firing block, so a repeat fires on the next frame.
  if (_currentDelay >= _showFrequency) _canShow = true;
}

void RewardedMenuAnimator::Register(TypeRegistry& r) {
  r.Register<RewardedMenuAnimator>("RewardedMenuAnimator")
      .Field("_animator", &RewardedMenuAnimator::_animator)
      .Field("_showFrequency", &RewardedMenuAnimator::_showFrequency)
      .Field("_startDelay", &RewardedMenuAnimator::_startDelay);
}
