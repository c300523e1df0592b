/*
 * Counts the times the ragdoll comes to rest and decides after each one whether a countdown to an
 * interstitial should start. The listener raises the count and starts a routine, which waits a
 * frame, asks IsDue and then switches the canvas on and starts the countdown. Showing the ad
 * itself is left to whoever listens for the countdown's end.
 */
#include "Scripts/AdvertisingAndBonuses/InterstitialSchedule.h"

#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/AdvertisingAndBonuses/CountdownShow.h"
#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void InterstitialSchedule::OnEnable() {
  _restListener = SubjectPusher::OnZeroRagdollSpeed.Add([this] {
    // Raised before the routine starts, so the push that has just ended counts towards its own
    // decision.
    ++_pushesSinceAd;
    StartRoutine(DecideAfterStatistic());
  });
}

// The listener captures this component, so it must not stay registered while the component is
// disabled.
void InterstitialSchedule::OnDisable() { SubjectPusher::OnZeroRagdollSpeed.Remove(_restListener); }

// The rest also makes the push's offers ready, in a listener that may run after this one; one frame
// later (when the statistic window opens) they are settled.
Routine InterstitialSchedule::DecideAfterStatistic() {
  co_await NextFrame{};
  if (!IsDue()) co_return;
  GameManager* gm = GameManager::instance.get();
  CountdownShow* countdown = gm ? gm->_countdownShow.get() : nullptr;
  if (!countdown) co_return;
  // Reset only when a countdown really starts. A push refused for another reason, such as no
  // loaded ad, keeps the count, so the next rest can qualify at once instead of waiting through a
  // whole new series.
  _pushesSinceAd = 0;
  Log::Info("ads: an interstitial follows this push");
  if (SceneObject* canvas = gm->_canvasAdsInterstitial.get()) canvas->SetActive(true);
  countdown->ShowTimer();
}

// All conditions must hold together, and a missing manager, countdown or ads manager means no. The
// count may equal _pushesBetweenAds: with 3, the third rest is the first that can qualify. The
// quiet time uses the unscaled clock, so slowing or stopping game time does not stretch it.
bool InterstitialSchedule::IsDue() const {
  const GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->_enabledAds) return false;
  if (_pushesSinceAd < _pushesBetweenAds) return false;
  if (time().unscaledTime() < _quietSecondsAfterStart) return false;
  if (gm->isRewardedAdsX2ButtonReady) return false;
  const CountdownShow* countdown = gm->_countdownShow.get();
  if (!countdown || countdown->CanCount()) return false;
  const AdsManager* ads = gm->adsManager.get();
  // Asked before the countdown, so that the player does not sit through it when no ad is loaded.
  return ads && ads->CheckInterstitialIsLoaded();
}

void InterstitialSchedule::Register(TypeRegistry& r) {
  r.Register<InterstitialSchedule>("InterstitialSchedule")
      .Field("_pushesBetweenAds", &InterstitialSchedule::_pushesBetweenAds)
      .Field("_quietSecondsAfterStart", &InterstitialSchedule::_quietSecondsAfterStart);
}
