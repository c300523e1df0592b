// The analytics events: every event of the catalogue with its parameters, reported as the player
// does things, and the report that counts them in the analytics file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "Scripts/AdvertisingAndBonuses/AnalyticsReport.h"
#include "Scripts/AdvertisingAndBonuses/AnalyticsStats.h"
#include "Scripts/AdvertisingAndBonuses/CountdownShow.h"
#include "Scripts/Controls/BottomControls.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/PauseMenu.h"
#include "Scripts/Menu/RateMenu.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/store/SettingsStore.h"
#include "tests/ads/AdsFixture.h"

using namespace hurtle;

namespace {

class Analytics : public AdsFixture {
 protected:
  // Usable only after a start. A missing object throws in Find.
  AnalyticsStats& reporter() const { return *Find("AnalyticsReporter").GetComponent<AnalyticsStats>(); }
};

// Plays one continuous session. The steps depend on their order: the daily reward is taken first,
// the level and vehicle bought count towards the gift, and the push leaves open the window that a
// later step closes. An event reported beyond those listed fails its step, so the incidental
// clicks and closings in a step are checked to be silent too.
TEST_F(Analytics, EveryEventOfTheCatalogueCarriesItsParameters) {
  StartAndSettle([] {
    // Runs inside GameHost::Create, before the fixture's host is assigned, so store() cannot be
    // used here.
    SettingsStore& s = SettingsStore::Current();
    s.SetInt("PlayerCoins", 1000);
    s.SetInt("AllPushingAmount", 4);  // the coming launch is the fifth ever
    s.SetInt("BoughtContentAmount", 2);
    s.SetString("LastRewardDate", "2027-01-04T09:00:00");  // a day before the scripted clock
  });
  // One player action with the exact events it must add, in order. A finish_level with empty
  // parameters marks a result whose figures are only known after the push and are compared with
  // the game's own.
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<ScriptedAnalyticsService::Event> expected;
  };
  auto closeDaily = [&] { Press("Canvases/DailyReward/Dialog/Day0"); };
  const Step steps[] = {
      {"a daily reward taken", closeDaily, {{"dailyReward_take", {{"day", 1}}}}},
      {"the pause window",
       [&] {
         // Closing the window belongs to the step, though only the opening is expected to report.
         gm()._topControls->OnPauseButton();
         Find("Canvases/PauseMenu").GetComponent<PauseMenu>()->OnCloseButton();
       },
       {{"open_pause_window", {}}}},
      {"the levels window", [&] { gm()._bottomControls->OnLevelButton(); }, {{"open_shop_levels", {}}}},
      {"a level bought",
       [&] {
         // Index 1 is "Drop" in the catalogue. The purchase leaves the later push unaffected,
         // because PlayOnePush picks level 0 and vehicle 0 itself, hence "Stairs" and "Figure"
         // there.
         Press("Canvases/LevelsMenu/Panel/Grid/Level01");
         Press("Canvases/LevelsMenu/BuyLevelsMenu/Dialog/Yes");
       },
       {{"buy_level", {{"level_id", "Drop"}}}}},
      {"the vehicle window", [&] { gm()._bottomControls->OnTransportButton(); }, {{"open_shop_vehicles", {}}}},
      {"a vehicle bought",
       [&] {
         Press("Canvases/VehicleMenu/Panel/Grid/Vehicle01");
         Press("Canvases/VehicleMenu/BuyVehicleMenu/Dialog/Yes");
       },
       {{"buy_vehicle", {{"vehicle_id", "Cart"}}}}},
      {"the next pose", [&] { gm()._bottomControls->OnNextPoseButton(); }, {{"click_pose", {{"side", "right"}}}}},
      {"a push: launch and result",
       [&] { PlayOnePush(); },
       {{"play_level", {{"level_id", "Stairs"}, {"vehicle_id", "Figure"}, {"pose_id", "Standing"}, {"count", 5}}},
        {"finish_level", {}}}},  // the coins are checked below
      {"a push that earned nothing",
       [&] { statistic().PrintCoins(0, 0, 0, 0, 0, 0); },
       {{"finish_level",
         {{"level_id", "Stairs"}, {"vehicle_id", "Figure"}, {"money_strongHit", 0}, {"money_boneBreaking", 0},
          {"money_airTime", 0}, {"money_flip", 0}, {"money_vehicleBreaking", 0}, {"money_sum", 0}}}}},
      {"the ads question declined",
       [&] {
         // The statistic window is still open from the push. The question is then opened directly
         // instead of waiting for the game to ask it.
         CloseStatistic();
         Find("Canvases/AskRewarded").SetActive(true);
         Press("Canvases/AskRewarded/Dialog/No");
       },
       {{"ui_click", {{"id", "menu"}, {"action", "no"}}}}},
      {"the ads question accepted, the video watched",
       [&] {
         Find("Canvases/AskRewarded").SetActive(true);
         Press("Canvases/AskRewarded/Dialog/Yes");
         // The reward event comes from the finished video, not from the press, so frames have to
         // pass before the events are compared.
         Frames(2);
       },
       {{"ad_rewarded", {{"id", "menu"}}}}},
      {"the gift offer accepted, the video watched",
       [&] {
         Press("Canvases/RewardedButton/GiftButton");
         Press("Canvases/SequencedRewarded/Dialog/Yes");
         // Two events are due: the press reports the offered coins at once, the watched video
         // follows during these frames.
         Frames(2);
       },
       // Two items stored, a level and a vehicle bought above: four, so 200.
       {{"sequencedRewarded_yes_pressed", {{"coinsAmount", 200}}}, {"ad_rewarded", {{"id", "sequenced"}}}}},
      {"the gift offer declined",
       [&] {
         Press("Canvases/RewardedButton/GiftButton");
         Press("Canvases/SequencedRewarded/Dialog/Back");
       },
       {{"sequencedRewarded_back_pressed", {}}}},
      {"an interstitial shown",
       [&] {
         gm()._canvasAdsInterstitial->SetActive(true);
         gm()._countdownShow->ShowTimer();
         // 240 frames of 1/60 s are 4 seconds, in which the countdown runs out and the ad is
         // shown.
         Frames(240);
       },
       {{"ad_interstitial", {}}}},
      {"the rating stars", [&] { gm().rateMenu->OnRaitingStarsPressed.Invoke(4); }, {{"raitingStars_click", {{"starNumber", 4}}}}},
      {"the feedback button",
       [&] {
         Find("Canvases/RateMenu").SetActive(true);
         Press("Canvases/RateMenu/Dialog/Question/Feedback");
       },
       {{"giveFeedback_pressed", {}}}},
      {"the connection window", [&] {
         // false stands for a lost connection and must report the window as shown; true must then
         // report it as closed.
         reporter().ReportOnInternetProblems(false);
         reporter().ReportOnInternetProblems(true);
       },
       {{"checkConnection_window_shown", {}}, {"checkConnection_window_closed", {}}}},
  };
  // The first step presses a button in this window, which is due because the stored reward date
  // lies a day back.
  ASSERT_TRUE(Active("Canvases/DailyReward"));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Marks where the step's own events begin: with 3 events so far and 2 added, the loop below
    // reads all[3] and all[4].
    const std::size_t before = analytics().events().size();
    step.act();
    const auto& all = analytics().events();
    // Stops the test on a mismatch, which keeps the indexing below in range and spares the later
    // steps a session in the wrong state.
    ASSERT_EQ(all.size() - before, step.expected.size());
    for (std::size_t i = 0; i < step.expected.size(); ++i) {
      const auto& got = all[before + i];
      EXPECT_EQ(got.name, step.expected[i].name);
      // The push with zero earnings lists its parameters in full, so it takes the exact comparison
      // instead.
      if (got.name == "finish_level" && step.expected[i].params.empty()) {
        // A real push: the window's figures, category by category.
        EXPECT_EQ(got.params.at("money_sum"), AnalyticsValue(gm().coinsAmountForAdsRewardedX2));
        EXPECT_EQ(got.params.at("money_strongHit"), AnalyticsValue(gm().CoinsForHitsPerPushAmount));
        EXPECT_EQ(got.params.at("money_airTime"), AnalyticsValue(gm().CoinsForAirtimePerPushAmount));
        // Level, vehicle, five coin categories and the sum make eight; the count also catches a
        // category left out of the checks above.
        EXPECT_EQ(got.params.size(), 8u);
      } else {
        // Compares whole maps, so a missing or additional parameter fails as well as a wrong
        // value.
        EXPECT_EQ(got.params, step.expected[i].params);
      }
    }
  }
}

// Names are looked up by catalogue index, so a list that is too short or in another order would
// label events with the wrong level or vehicle.
TEST_F(Analytics, TheNamesFollowTheCatalogueOrder) {
  StartAndSettle();
  const auto& levels = reporter()._levelNames;
  const auto& vehicles = reporter()._vehicleNames;
  ASSERT_EQ(static_cast<int>(levels.size()), gm().LevelsAmount());
  ASSERT_EQ(static_cast<int>(vehicles.size()), gm().SubjectsAmount());
  // Guards the reads of index 1 below.
  ASSERT_GE(levels.size(), 2u);
  ASSERT_GE(vehicles.size(), 2u);
  EXPECT_EQ(levels[0], "Stairs");
  EXPECT_EQ(levels[1], "Drop");
  EXPECT_EQ(vehicles[0], "Figure") << "a vehicle is named by its first pose";
  EXPECT_EQ(vehicles[1], "Cart");
  // Valid indices end at LevelsAmount() - 1, so this is the first one past the end.
  reporter().ReportLevelBuy(gm().LevelsAmount());  // outside the catalogue: an empty name, never a crash
  EXPECT_EQ(analytics().events().back().params.at("level_id"), AnalyticsValue(std::string()));
}

// Of the six lines, three are events, one of them without parameters. The cut-off object and the
// array, which is valid JSON but no event, count as unreadable; the blank line counts as neither.
TEST_F(Analytics, TheReportCountsEventsPerNameAndSkipsBrokenLines) {
  std::istringstream lines(
      R"({"time":"2027-01-05T10:00:00","event":"play_level","params":{"count":5}})" "\n"
      R"({"time":"2027-01-05T10:00:09","event":"finish_level","params":{}})" "\n"
      "\n"
      R"({"time":"2027-01-05T10:01:00","event":"play_level"})" "\n"
      R"({"time":"2027-01-05T10:01:00","eve)" "\n"
      R"(["not", "an", "event"])" "\n");
  const AnalyticsReport::Counts c = AnalyticsReport::Count(lines);
  EXPECT_EQ(c.total, 3);
  EXPECT_EQ(c.unreadable, 2);
  EXPECT_EQ(c.events, (std::map<std::string, int>{{"finish_level", 1}, {"play_level", 2}}));

  // The process id keeps test processes running at the same time in one build folder from sharing
  // the file.
  const std::string file = std::string(HURTLE_TEST_BINARY_DIR) + "/analytics-" + std::to_string(getpid()) + ".jsonl";
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before Print opens it.
  std::ofstream(file) << R"({"event":"a"})" "\n" R"({"event":"b"})" "\n" R"({"event":"b"})" "\n";
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  EXPECT_EQ(AnalyticsReport::Print(file, out), 0);
  // text and size are only dependable after a flush or close, so the stream is closed before they
  // are read. The buffer then belongs to the caller, hence the free below.
  std::fclose(out);
  const std::string printed(text, size);
  std::free(text);
  std::remove(file.c_str());
  EXPECT_NE(printed.find(": 3 events"), std::string::npos) << printed;
  // b occurs twice and a once, so b must be printed at the smaller offset.
  EXPECT_LT(printed.find("  b "), printed.find("  a ")) << "the most frequent first:\n" << printed;
  // The assignment inside the call keeps the new stream in out, so that it can be closed
  // afterwards. A file that does not exist must give exit code 1.
  EXPECT_EQ(AnalyticsReport::Print(file + ".missing", out = std::fopen("/dev/null", "w")), 1);
  std::fclose(out);
}

}  // namespace
