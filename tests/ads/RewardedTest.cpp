// The rewarded videos: what a view pays for each offer, the rhythm of the offers, the ads question
// of the top bar and the gift offer, and how the game copes with an ad service that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/AdvertisingAndBonuses/AdsRewarded.h"
#include "Scripts/AdvertisingAndBonuses/AskRewardedMenu.h"
#include "Scripts/AdvertisingAndBonuses/SequencedRewarded.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "app/HeadlessPush.h"
#include "platform/services/ScriptedAdService.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "tests/ads/AdsFixture.h"

using namespace hurtle;

namespace {

// These tests cover the rewarded videos from the offer to the payment. An offer (x2, menu or gift)
// is accepted with a location id, the ads manager asks the scripted service to show the video, and
// the outcome arrives some frames later; that is when coins are paid for the id. Flags and amounts
// on the game manager say which offers are ready and what they pay. Service results are scripted
// before the start when they concern initialisation or loading, and before the click when they
// concern a showing.
const std::string kAskWindow = "Canvases/AskRewarded";
const std::string kGiftWindow = "Canvases/SequencedRewarded";
const std::string kAdsButton = "Canvases/TopControls/AdsButton";
const std::string kGiftButton = "Canvases/RewardedButton/GiftButton";
const std::string kX2Button = "Canvases/StatisticMenu/Panel/X2Button";

class Rewarded : public AdsFixture {
 protected:
  void ScriptView(AdCompletion completion) {
    // The empty first value means that the showing itself succeeds, so the completion is what
    // varies between cases.
    ads().SetShowResult(kRewardedUnit, ScriptedAdService::ShowScript{std::nullopt, completion, 0});
  }
  // Opens the statistic window with a push's coins, as the subject statistic does at the rest.
  void OpenStatistic(int sum) {
    gm()._canvasStatisticMenu->SetActive(true);
    statistic().PrintCoins(sum, 0, 0, 0, 0, sum);
  }
  // The "ad_rewarded" events reported so far, by location id.
  std::vector<std::string> RewardedIds() const {
    // The ids are collected in the order of the events, so one comparison checks both the number
    // of reports and their locations.
    std::vector<std::string> ids;
    for (const auto& e : analytics().events())
      if (e.name == "ad_rewarded") ids.push_back(std::get<std::string>(e.params.at("id")));
    return ids;
  }
  bool BuySoundPlaying() const { return gm().audioManager->CheckIsPlaying("buy_01"); }
};

TEST_F(Rewarded, AViewPaysOnlyWhenWatchedToTheEndAndOnlyKnownOffers) {
  struct Case {
    const char* name;
    AdCompletion completion;
    const char* location;
    int paid;
    bool reloads;
  };
  // The last row separates paying from reporting: an unknown id watched to the end earns nothing,
  // yet it is reported, plays the sound and loads the next video as a known one does.
  const Case cases[] = {
      {"x2 watched to the end", AdCompletion::Completed, "x2", 37, true},
      {"x2 skipped", AdCompletion::Skipped, "x2", 0, false},
      {"x2 with an undetermined outcome", AdCompletion::Unknown, "x2", 0, false},
      {"an offer the game does not know", AdCompletion::Completed, "bonus", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAndSettle();
    ASSERT_TRUE(gm().adsManager->CheckRewardedIsLoaded());
    OpenStatistic(37);
    ScriptView(c.completion);
    // Coins and loads are noted after the start and the opening of the window, so the checks
    // measure what the view alone changes.
    const int coins = gm().GetPlayerCoins();
    const int loads = Calls("load", kRewardedUnit);
    // No button sends an unknown id, so that case raises the event directly, at the point where
    // the x2 button would raise it.
    if (std::string(c.location) == "x2") statistic().OnRewardedAdsX2ButtonClick();
    else StatisticMenu::OnAgreeToShowRewardedX2.Invoke(true, c.location);
    // The request goes out during the click itself. The outcome needs the two frames that follow,
    // and nothing is paid before them.
    EXPECT_EQ(Calls("show", kRewardedUnit), 1);
    Frames(2);

    EXPECT_EQ(gm().GetPlayerCoins() - coins, c.paid);
    EXPECT_EQ(store().GetInt("PlayerCoins"), coins + c.paid);
    EXPECT_EQ(Calls("load", kRewardedUnit) - loads, c.reloads ? 1 : 0);
    const bool completed = c.completion == AdCompletion::Completed;
    EXPECT_EQ(BuySoundPlaying(), completed);
    EXPECT_EQ(RewardedIds(), completed ? std::vector<std::string>{c.location} : std::vector<std::string>{});
    // This holds after a skipped view too, although that one starts no new load, so the next offer
    // can still be accepted.
    EXPECT_TRUE(gm().adsManager->CheckRewardedIsLoaded()) << "showing does not use the video up";
  }
}

TEST_F(Rewarded, TheOffersComeEveryFourthStatisticScreenWithALoadedVideo) {
  struct Case {
    const char* name;
    bool videoLoads;
    int earned;
    std::vector<int> x2Screens;  // the screens (1..8) whose x2 offer is ready
    int menuReadyFrom;           // 0: never
  };
  // The two offers have different conditions. Both need a loaded video, but x2 also needs coins to
  // double, so a push that earned 0 leaves it out while the menu offer still becomes ready at
  // screen 4.
  const Case cases[] = {
      {"a loaded video and coins earned", true, 37, {4, 8}, 4},
      {"a push that earned nothing", true, 0, {}, 4},
      {"no video could be loaded", false, 37, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAndSettle([&] {
      // The result is scripted before the game starts, because the first load already happens
      // during the start.
      if (!c.videoLoads) ads().SetLoadResult(kRewardedUnit, AdLoadError::NoFill);
    });
    std::vector<int> x2;
    int menuFrom = 0;
    for (int screen = 1; screen <= 8; ++screen) {
      // The screens are counted directly, without playing pushes, so the earned sum is the same on
      // all eight.
      gm().AddStatisticScreensShownTimes(c.earned);
      // The flag is read after each screen. The expected {4, 8} therefore also means that it is
      // down again on screen 5.
      if (gm().isRewardedAdsX2ButtonReady) x2.push_back(screen);
      if (gm().isRewardedAdsMenuButtonReady && menuFrom == 0) menuFrom = screen;
    }
    EXPECT_EQ(x2, c.x2Screens);
    EXPECT_EQ(menuFrom, c.menuReadyFrom);
  }
}

TEST_F(Rewarded, TheFourthPushOffersTheX2VideoWhichPaysThatPushAgain) {
  StartAndSettle();
  for (int push = 1; push <= 4; ++push) {
    SCOPED_TRACE(push);
    const int sum = PlayOnePush();
    ASSERT_GT(sum, 0);
    Frames(2);
    EXPECT_EQ(Active(kX2Button), push == 4);
    // The first three windows are closed to make way for the next push. The fourth stays open,
    // because its x2 button is pressed below.
    if (push < 4) {
      CloseStatistic();
      continue;
    }
    // The push has already been paid at this point. The video adds the same sum once more, so a
    // push worth 40 brings 80 altogether.
    const int coins = gm().GetPlayerCoins();
    Press(kX2Button);
    EXPECT_FALSE(Active("Canvases/StatisticMenu")) << "the window closes at once, the prize comes with the video";
    EXPECT_EQ(gm().GetPlayerCoins(), coins);
    Frames(2);
    EXPECT_EQ(gm().GetPlayerCoins(), coins + sum);
  }
  EXPECT_TRUE(Active(kAdsButton)) << "the menu offer is ready from the fourth screen on and shows at the restart";
}

// The rest rounds the air time to two decimals; when that completes a second (2.996 s becomes
// 3.00 s), its pay belongs to the push: the window's sum, "finish_level" and the x2 video all say
// what the push paid.
TEST_F(Rewarded, TheWindowReportsAndDoublesWhatThePushPaidWhenTheRestRoundsUpTheAirTime) {
  StartAndSettle();
  PushRequest request;
  request.level = 0;
  request.vehicle = 0;
  request.pose = 0;
  std::string error;
  ASSERT_TRUE(ChooseLevelAndSubject(*host, request, true, error)) << error;
  const int before = gm().GetPlayerCoins();
  // Hold and release follow each other without a frame between them. The strength of the push does
  // not matter, since the air time is overwritten below.
  gm().fireButton->OnFireButtonHold();
  gm().fireButton->OnFireButtonRelease();
  Frames(20);
  // Nearly three seconds in the air, two of them paid; the rest is announced in this very moment.
  gm().recordAirtime = 2.996f;
  gm().recordAirtimeRounded = 2;
  // The event is raised by hand so that the rest comes exactly while the air time is 2.996 with
  // two seconds paid. Waiting for the ragdoll to stop would give other numbers.
  SubjectPusher::OnZeroRagdollSpeed.Invoke();
  Frames(30);
  ASSERT_TRUE(Active("Canvases/StatisticMenu"));
  // The payment is measured from the player's coins and the window, the event and the x2 amount
  // are compared with it, so no prices are fixed in this test.
  const int paid = gm().GetPlayerCoins() - before;
  // 2.996 rounded to two decimals is 3.00, which completes the third second. Its pay must already
  // be in the sum when the window is filled.
  EXPECT_EQ(gm().recordAirtimeRounded, 3);
  EXPECT_EQ(statistic().SumCoins->text, std::to_string(paid));
  EXPECT_EQ(gm().coinsAmountForAdsRewardedX2, paid);
  const auto& events = analytics().events();
  // The search runs from the end to find the latest such event. With reverse iterators, rend() is
  // the value that means nothing was found.
  auto finish = std::find_if(events.rbegin(), events.rend(), [](const auto& e) { return e.name == "finish_level"; });
  ASSERT_NE(finish, events.rend());
  EXPECT_EQ(finish->params.at("money_sum"), AnalyticsValue(paid));

  ScriptView(AdCompletion::Completed);
  statistic().OnRewardedAdsX2ButtonClick();
  Frames(2);
  // The coins from before the push are the base: the push paid once and the video paid the same
  // again, including the third second.
  EXPECT_EQ(gm().GetPlayerCoins() - before, 2 * paid);
}

TEST_F(Rewarded, TheAdsQuestionNamesThePrizeThatGrowsWithLevelsBoughtAndDecliningKeepsTheButton) {
  // The 1000 coins are there to buy a level. The purchase is real, through the menu, because it is
  // what raises the prize.
  StartAndSettle([] { SettingsStore::Current().SetInt("PlayerCoins", 1000); });
  ASSERT_EQ(gm()._coinsAmountForAdsRewardedMenu, 100);
  Press("Canvases/LevelsMenu/Panel/Grid/Level01");
  Press("Canvases/LevelsMenu/BuyLevelsMenu/Dialog/Yes");
  ASSERT_EQ(store().GetInt("Level1_sold"), 1);
  // One bought level adds 50 to the starting prize of 100. The question and the payment further
  // down must both say 150.
  EXPECT_EQ(gm()._coinsAmountForAdsRewardedMenu, 150);

  // The flag is set by hand in place of four statistic screens, and the call below then does what
  // a restart would do.
  gm().isRewardedAdsMenuButtonReady = true;
  gm()._topControls->CheckRewardedAdsMenuButtonAvailability(false, 0);  // a restart shows it
  ASSERT_TRUE(Active(kAdsButton));

  Press(kAdsButton);
  ASSERT_TRUE(Active(kAskWindow));
  EXPECT_EQ(Find(kAskWindow + "/Dialog/Question").GetComponent<TextLabel>()->text,
            "Do you want to earn 150 coins for watching ads?");
  Press(kAskWindow + "/Dialog/No");
  EXPECT_FALSE(Active(kAskWindow));
  EXPECT_TRUE(Active(kAdsButton));
  // Declining leaves flag and button as they were, so the same offer can be accepted in the second
  // half of the test.
  EXPECT_TRUE(gm().isRewardedAdsMenuButtonReady);
  EXPECT_EQ(Calls("show", kRewardedUnit), 0);

  // The coins are read after the level was paid for, so its price does not enter the check of the
  // 150.
  const int coins = gm().GetPlayerCoins();
  Press(kAdsButton);
  Press(kAskWindow + "/Dialog/Yes");
  EXPECT_FALSE(Active(kAskWindow));
  EXPECT_FALSE(Active(kAdsButton));
  EXPECT_FALSE(gm().isRewardedAdsMenuButtonReady);
  // The id is stored when the offer is accepted, before the video ends, so that the later outcome
  // can be matched with the right prize.
  EXPECT_EQ(gm().locationIdRewarded, "menu");
  Frames(2);
  EXPECT_EQ(gm().GetPlayerCoins(), coins + 150);
  EXPECT_EQ(RewardedIds(), std::vector<std::string>{"menu"});

  // Launches and restarts leave the button alone until the flag is set again.
  gm()._topControls->CheckRewardedAdsMenuButtonAvailability(false, 0);
  EXPECT_FALSE(Active(kAdsButton));
}

TEST_F(Rewarded, TheGiftOfferDoublesWithEverySecondPurchase) {
  // The offer is 50 doubled once for each full pair of purchases. For 5 bought, 5 / 2 gives 2
  // doublings and 200; for 21 it is 10 doublings and 51,200. An odd purchase changes nothing, so
  // 22 and 23 give the same amount.
  const std::pair<int, int> table[] = {{0, 50}, {1, 50}, {2, 100}, {3, 100}, {4, 200}, {5, 200},
                                       {6, 400}, {21, 51200}, {22, 102400}, {23, 102400}};
  for (auto [bought, amount] : table) EXPECT_EQ(SequencedRewarded::OfferFor(bought), amount) << bought << " bought";
  // 1000 purchases would mean 500 doublings, far beyond an int, so the result stays at the largest
  // int value.
  EXPECT_EQ(SequencedRewarded::OfferFor(1000), std::numeric_limits<int>::max()) << "no overflow";
}

TEST_F(Rewarded, TheGiftOfferAsksInOrderAndItsVideoPaysTheOfferedAmount) {
  // Five purchases make two full pairs, which fixes the offer at 200 for the header, the event and
  // the payment.
  StartAndSettle([] { SettingsStore::Current().SetInt("BoughtContentAmount", 5); });
  SequencedRewarded& gift = *gm().SequencedRewardedMenu.get();
  std::vector<std::string> order;
  gift.OnYesPressed.Add([&](int amount) { order.push_back("yes " + std::to_string(amount)); });
  gift.OnAgreeToShowSequencedRewarded.Add([&](bool agree, std::string id) {
    order.push_back(std::string(agree ? "agree " : "decline ") + id);
  });

  Press(kGiftButton);
  ASSERT_TRUE(Active(kGiftWindow));
  EXPECT_EQ(Find(kGiftWindow + "/Dialog/Header").GetComponent<TextLabel>()->text,
            "Hi! Do you want get 200 coins for watching video?");
  EXPECT_EQ(gm().CoinsAmountForSequencedRewardedMenu, 200);
  const int coins = gm().GetPlayerCoins();
  Press(kGiftWindow + "/Dialog/Yes");
  // The amount is announced before the agreement that asks for the video. Listeners to the second
  // event can rely on the first having been handled.
  EXPECT_EQ(order, (std::vector<std::string>{"yes 200", "agree sequenced"}));
  EXPECT_FALSE(Active(kGiftWindow));
  Frames(2);
  EXPECT_EQ(gm().GetPlayerCoins(), coins + 200);

  Press(kGiftButton);
  Press(kGiftWindow + "/Dialog/Back");
  EXPECT_FALSE(Active(kGiftWindow));
  // The one showing belongs to the earlier Yes; the count has not grown.
  EXPECT_EQ(Calls("show", kRewardedUnit), 1) << "going back asks for no video";
  // The press is reported at once and the view when it ends, so "ad_rewarded" comes second.
  // Opening the window reports nothing.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"sequencedRewarded_yes_pressed", "ad_rewarded",
                                                    "sequencedRewarded_back_pressed"}));
}

TEST_F(Rewarded, AGiftVideoWatchedWhileTheStatisticWindowIsOpenReconsidersTheX2Button) {
  StartAndSettle();
  OpenStatistic(20);
  ASSERT_FALSE(Active(kX2Button));
  // The flag goes up after the window was opened, so the button stays hidden until something makes
  // the window look at the flag again.
  gm().isRewardedAdsX2ButtonReady = true;
  StatisticMenu::OnAgreeToShowRewardedX2.Invoke(true, "menu");
  Frames(2);
  EXPECT_FALSE(Active(kX2Button)) << "a menu video changes nothing here";
  // The gift video carries the id "sequenced". Its end makes the open window check the flag again,
  // which the menu video did not do.
  Press(kGiftButton);
  Press(kGiftWindow + "/Dialog/Yes");
  Frames(2);
  EXPECT_TRUE(Active(kX2Button));
}

TEST_F(Rewarded, WithoutALoadedVideoAnAcceptedOfferClosesPaysNothingAndLogsOnce) {
  StartAndSettle([] { ads().SetLoadResult(kRewardedUnit, AdLoadError::NoFill, "no fill today"); });
  EXPECT_FALSE(gm().adsManager->CheckRewardedIsLoaded());
  const int coins = gm().GetPlayerCoins();
  // The second round is there for the log: the same refusal happens twice but must be written
  // once.
  for (int i = 0; i < 2; ++i) {
    Press(kGiftButton);
    Press(kGiftWindow + "/Dialog/Yes");
    // The window closes on Yes even though no video follows, so the player is not left with a
    // question that cannot be answered.
    EXPECT_FALSE(Active(kGiftWindow));
    Frames(2);
  }
  EXPECT_EQ(gm().GetPlayerCoins(), coins);
  EXPECT_EQ(Calls("show", kRewardedUnit), 0);
  EXPECT_EQ(Logged("asked for (sequenced) while none is loaded"), 1);
  EXPECT_EQ(Logged("failed to load: NO_FILL - no fill today"), 1);
}

TEST_F(Rewarded, AVideoThatFailsToShowPaysNothingAndIsLoggedOnce) {
  StartAndSettle([] {
    // An error together with Completed checks that the error decides. If the completion were used,
    // x2 would be paid.
    ads().SetShowResult(kRewardedUnit, ScriptedAdService::ShowScript{AdShowError::InternalError, AdCompletion::Completed, 0});
  });
  const int coins = gm().GetPlayerCoins();
  const int loads = Calls("load", kRewardedUnit);
  for (int i = 0; i < 2; ++i) {
    StatisticMenu::OnAgreeToShowRewardedX2.Invoke(true, "x2");
    Frames(2);
  }
  EXPECT_EQ(gm().GetPlayerCoins(), coins);
  // Unlike an interstitial, a rewarded video that failed to show does not start a new load.
  EXPECT_EQ(Calls("load", kRewardedUnit), loads);
  EXPECT_EQ(Logged("failed to show: INTERNAL_ERROR"), 1);
}

TEST_F(Rewarded, AnAdServiceThatCannotStartLeavesEveryOfferHiddenAndIsLoggedOnce) {
  StartAndSettle([] { ads().SetInitializationResult(AdInitError::InternalError, "no network"); });
  // Once before the first frame, and once more by the connection test.
  EXPECT_EQ(Calls("initialize", "hurtle-android"), 2);
  EXPECT_EQ(Calls("load", kRewardedUnit), 0);
  EXPECT_FALSE(gm().adsManager->_adsWasInitialized);
  EXPECT_EQ(Logged("ads: initialisation failed: INTERNAL_ERROR - no network"), 1);
  // Four screens with coins earned would make both offers ready if a video were loaded, so the
  // missing service is what keeps the flags down.
  for (int screen = 1; screen <= 4; ++screen) gm().AddStatisticScreensShownTimes(30);
  EXPECT_FALSE(gm().isRewardedAdsX2ButtonReady);
  EXPECT_FALSE(gm().isRewardedAdsMenuButtonReady);
}

TEST_F(Rewarded, TheServiceIsAskedToStartUntilItHasStartedAndThenNoMore) {
  StartAndSettle();
  EXPECT_EQ(Calls("initialize", "hurtle-android"), 2) << "both asks came before the first answer";
  EXPECT_TRUE(ads().lastTestMode());
  ASSERT_TRUE(gm().adsManager->_adsWasInitialized);
  // A further ask after the start has succeeded must not reach the service, so the count stays at
  // 2.
  gm().adsManager->InitializeAds();
  Frames(2);
  EXPECT_EQ(Calls("initialize", "hurtle-android"), 2);
}

TEST_F(Rewarded, TheGameIdUnitsAndTestSwitchComeFromTheSettingsWhenStored) {
  // The settings are stored before the game starts, because the first initialisation and the first
  // loads already use them.
  StartAndSettle([] {
    SettingsStore& s = SettingsStore::Current();
    s.SetString("services.ads.androidGameId", "studio-7");
    s.SetInt("services.ads.testMode", 0);
    s.SetString("services.ads.rewardedUnit", "Rewarded_Test");
    s.SetString("services.ads.interstitialUnit", "Interstitial_Test");
  });
  EXPECT_EQ(Calls("initialize", "studio-7"), 2);
  EXPECT_FALSE(ads().lastTestMode());
  EXPECT_GE(Calls("load", "Rewarded_Test"), 1);
  EXPECT_GE(Calls("load", "Interstitial_Test"), 1);
  // The default unit must not be loaded alongside the stored one, which would show that a name was
  // still taken from the code.
  EXPECT_EQ(Calls("load", kRewardedUnit), 0);
  // The showing is checked as well as the load, since both must use the same stored unit for a
  // loaded video to be the one displayed.
  StatisticMenu::OnAgreeToShowRewardedX2.Invoke(true, "x2");
  EXPECT_EQ(Calls("show", "Rewarded_Test"), 1);
}

}  // namespace
