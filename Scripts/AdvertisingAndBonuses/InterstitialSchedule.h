#pragma once
/// Decides when an interstitial is displayed, so that it stays bearable: when a push has come to
/// rest and at least `_pushesBetweenAds` pushes have ended since the last interstitial (or since the
/// start), but never within the first `_quietSecondsAfterStart` real seconds of a run and never on a
/// push whose statistic window offers the x2 video (an advert the player did not ask for must not
/// bury the one that pays). A push that is due but blocked hands the interstitial on to the next
/// push. The countdown canvas then runs 3, 2, 1 and the countdown's end displays the ad.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class InterstitialSchedule : public hurtle::Component {
 public:
  // Designer fields.
  int _pushesBetweenAds = 4;
  float _quietSecondsAfterStart = 180;

  /// Pushes that came to rest since the last interstitial was started.
  int _pushesSinceAd = 0;

  /// Whether an interstitial should start now, at the end of a push.
  bool IsDue() const;

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::Routine DecideAfterStatistic();
  hurtle::CallbackId _restListener = 0;
};
