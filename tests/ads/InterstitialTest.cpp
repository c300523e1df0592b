// The countdown in front of an interstitial, when an interstitial is displayed, and what its
// showing does.
#include <gtest/gtest.h>

#include <optional>

#include "Scripts/AdvertisingAndBonuses/AdsInterstitial.h"
#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/AdvertisingAndBonuses/CountdownShow.h"
#include "Scripts/AdvertisingAndBonuses/InterstitialSchedule.h"
#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/ScriptedAdService.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/ads/AdsFixture.h"

using namespace hurtle;

namespace {

// These tests follow an interstitial from the decision to show it, through the 3-2-1 countdown, to
// the ad service and back. The schedule decides at the end of a push, by the time since the start
// and the number of pushes, and starts the countdown; the countdown hides its canvas and asks for
// the ad. Some tests start the countdown directly, others play whole pushes and let the schedule
// act. A scripted ad service records the calls, and frames must run for its outcomes to arrive.
const std::string kCountdown = "Canvases/AdsInterstitial";

class Interstitial : public AdsFixture {
 protected:
  CountdownShow& countdown() const { return *gm()._countdownShow.get(); }
  InterstitialSchedule& schedule() const { return *Find("Ads").GetComponent<InterstitialSchedule>(); }
  std::string Number() const { return Find(kCountdown + "/Number").GetComponent<TextLabel>()->text; }
  // As the schedule starts it.
  void StartCountdown() {
    // The canvas is hidden after a start, so it is made active before the timer begins.
    gm()._canvasAdsInterstitial->SetActive(true);
    countdown().ShowTimer();
  }
  int Shown() const { return Calls("show", kInterstitialUnit); }
  bool RagdollSimulated() const {
    auto* head = gm()._ragdollHeadRigidbody.get();
    // A missing head counts as not simulated, so the helper can also be asked when there is no
    // ragdoll.
    return head && head->simulated();
  }
};

TEST_F(Interstitial, TheCountdownShowsThreeTwoOneAndThenTheInterstitial) {
  StartAndSettle();
  ASSERT_TRUE(gm().adsManager->CheckInterstitialIsLoaded());
  ASSERT_FALSE(Active(kCountdown)) << "hidden at the start";
  // The start has already loaded an interstitial, so later loads are compared with this number and
  // not with zero.
  const int loads = Calls("load", kInterstitialUnit);
  StartCountdown();
  EXPECT_TRUE(countdown().CanCount());
  EXPECT_TRUE(Active(kCountdown + "/Background"));
  EXPECT_EQ(Number(), "3");
  // A number lasts 60 frames. The checks after 30, 90 and 150 frames fall in the middle of 3, 2
  // and 1, away from the changes, and 185 frames lie just past the end at 180.
  Frames(30);
  EXPECT_EQ(Number(), "3");
  EXPECT_NEAR(Find(kCountdown + "/Circle").GetComponent<Image>()->fillAmount, 0.5f, 0.05f) << "the circle runs down";
  Frames(60);
  EXPECT_EQ(Number(), "2");
  Frames(60);
  EXPECT_EQ(Number(), "1");
  EXPECT_EQ(Shown(), 0);
  Frames(35);
  EXPECT_FALSE(countdown().CanCount());
  EXPECT_FALSE(Active(kCountdown));
  EXPECT_EQ(Number(), "3") << "ready for the next time";
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(store().GetInt("InterstitialShownTimes"), 1);
  // The outcome of the showing arrives with the following frames, and the event is reported after
  // that.
  Frames(2);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"ad_interstitial"});
  EXPECT_EQ(Calls("load", kInterstitialUnit), loads + 1) << "the next one loads while this one plays";
}

TEST_F(Interstitial, TheCountdownMutesOnlyASoundThePlayerLeftOn) {
  struct Case {
    int storedSwitch;  // "All_sound_enabled": 0 sound on, 1 switched off
    float before, during, after;
  };
  // The third row separates the switch from the volume: with the switch off, a volume of 0.4 is
  // left alone. The countdown goes by the stored switch, so it does not bring back a sound it did
  // not mute.
  for (const Case& c : {Case{0, 1.f, 0.f, 1.f}, Case{1, 0.f, 0.f, 0.f}, Case{1, 0.4f, 0.4f, 0.4f}}) {
    SCOPED_TRACE(testing::Message() << "switch " << c.storedSwitch << ", volume " << c.before);
    StartAndSettle();
    store().SetInt("All_sound_enabled", c.storedSwitch);
    AudioListener::SetVolume(c.before);
    StartCountdown();
    // 120 frames lie inside the countdown and 80 more make 200, beyond its 180, so the volume is
    // read once during and once after it.
    Frames(120);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.during);
    Frames(80);
    ASSERT_FALSE(countdown().CanCount());
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.after);
  }
}

TEST_F(Interstitial, TheCountdownStandsStillWhileTimeIsStopped) {
  StartAndSettle();
  host->scene().time().SetTimeScale(0);
  StartCountdown();
  // 300 frames would be enough for the whole countdown if it ran on real time. It runs on scaled
  // time and stays at 3.
  Frames(300);
  EXPECT_TRUE(countdown().CanCount());
  EXPECT_EQ(Number(), "3");
  EXPECT_EQ(Shown(), 0);
  host->scene().time().SetTimeScale(1);
  Frames(200);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(Interstitial, NoneInTheFirstThreeMinutesThenOneAfterThePushThatEndsThem) {
  StartAndSettle();
  for (int push = 1; push <= 4; ++push) {
    ASSERT_GT(PlayOnePush(), 0);
    Frames(2);
    EXPECT_FALSE(Active(kCountdown)) << "push " << push;
    CloseStatistic();
  }
  // 180 frames of one second carry the game past its quiet time without playing on. The check
  // below uses unscaled time, which a stopped game clock does not hold back.
  Frames(180, 1.0);  // the player waits before the next push
  ASSERT_GE(host->scene().time().unscaledTime(), 180.0);

  // This is the fifth push, so enough pushes have gone by, and it is not one that offers the x2
  // video. The quiet time was the last thing in the way.
  ASSERT_GT(PlayOnePush(), 0);
  EXPECT_TRUE(countdown().CanCount()) << "the countdown runs in front of the statistic window";
  EXPECT_TRUE(Active("Canvases/StatisticMenu"));
  EXPECT_TRUE(RagdollSimulated()) << "the bodies go on moving behind a running countdown";
  Frames(200);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(EventNames().back(), "ad_interstitial");
  CloseStatistic();
  EXPECT_TRUE(RagdollSimulated());
}

TEST_F(Interstitial, EveryFourthPushButNeverOneThatOffersTheX2Video) {
  StartAndSettle();
  // Without the quiet time the number of pushes alone decides, which makes the sequence below
  // exact.
  schedule()._quietSecondsAfterStart = 0;
  std::vector<int> countdowns, x2Offers;
  for (int push = 1; push <= 9; ++push) {
    ASSERT_GT(PlayOnePush(), 0);
    if (gm().isRewardedAdsX2ButtonReady) x2Offers.push_back(push);
    if (countdown().CanCount()) countdowns.push_back(push);
    // Without a countdown the bodies are stopped when the statistic window comes; a running
    // countdown keeps them simulated.
    EXPECT_EQ(RagdollSimulated(), countdown().CanCount()) << "push " << push;
    // 200 frames let a countdown finish and its ad be shown before the next push begins.
    Frames(200);
    CloseStatistic();
  }
  EXPECT_EQ(x2Offers, (std::vector<int>{4, 8}));
  // Due at 4 but offering x2: handed on to 5; then four pushes later, 9.
  EXPECT_EQ(countdowns, (std::vector<int>{5, 9}));
  EXPECT_EQ(Shown(), 2);
}

TEST_F(Interstitial, WithoutALoadedInterstitialTheCountdownDoesNotStartAndAShowFailureReloads) {
  StartAndSettle([] { ads().SetLoadResult(kInterstitialUnit, AdLoadError::NoFill); });
  schedule()._quietSecondsAfterStart = 0;
  // Three pushes are already counted, so the next one is the fourth and an interstitial is due. It
  // is also the first statistic screen, which offers no x2 video, so the failed load alone keeps
  // the countdown away.
  schedule()._pushesSinceAd = 3;
  ASSERT_GT(PlayOnePush(), 0);
  EXPECT_FALSE(countdown().CanCount());
  EXPECT_EQ(Logged("interstitial Interstitial_Android failed to load: NO_FILL"), 1);
  CloseStatistic();

  StartAndSettle([] {
    // The script names an error and a completion together. The error has to win: no event is
    // reported although the completion says Completed.
    ads().SetShowResult(kInterstitialUnit, ScriptedAdService::ShowScript{AdShowError::InternalError, AdCompletion::Completed, 0});
  });
  const int loads = Calls("load", kInterstitialUnit);
  StartCountdown();
  Frames(200);
  Frames(2);
  EXPECT_EQ(Shown(), 1);
  // A failed showing leads to one new load, so a later countdown can have an ad again.
  EXPECT_EQ(Calls("load", kInterstitialUnit), loads + 1);
  EXPECT_EQ(Logged("failed to show: INTERNAL_ERROR"), 1);
  EXPECT_TRUE(EventNames().empty()) << "a failed showing is not reported as shown";
}

}  // namespace
