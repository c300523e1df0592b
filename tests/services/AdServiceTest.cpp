/*
 * Exercises the ad services through their listener callbacks: Recorder turns each outcome into a
 * line of text, and the tests compare whole lists of lines, so order and number count as much as
 * content. AdContract runs the same tests on the local and the scripted service, and the later
 * tests cover what is particular to each. Initialize, Load and Show report nothing themselves;
 * their outcomes come out of a later Update, so a test calls Update before it takes the recorded
 * lines. The seconds passed to Update also drive the loading delay, the countdown and the view
 * caps, so hours pass without waiting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/HouseAdView.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/ScriptedAdService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

namespace {

// A listener that writes each outcome as a line: "loaded Rewarded_Android", "complete X SKIPPED", ...
struct Recorder {
  std::vector<std::string> lines;
  // The callbacks capture this, so the Recorder must stay at its address and be alive whenever an
  // Update can deliver to it. Error messages are dropped and just the error names are kept, which
  // leaves the expectations independent of message wording.
  AdListener Listener() {
    AdListener l;
    l.onInitializationComplete = [this] { lines.push_back("initialized"); };
    l.onInitializationFailed = [this](AdInitError e, const std::string&) {
      lines.push_back(std::string("init failed ") + AdInitErrorName(e));
    };
    l.onLoaded = [this](const std::string& u) { lines.push_back("loaded " + u); };
    l.onFailedToLoad = [this](const std::string& u, AdLoadError e, const std::string&) {
      lines.push_back("load failed " + u + " " + AdLoadErrorName(e));
    };
    l.onShowStart = [this](const std::string& u) { lines.push_back("start " + u); };
    l.onShowClick = [this](const std::string& u) { lines.push_back("click " + u); };
    l.onShowFailure = [this](const std::string& u, AdShowError e, const std::string&) {
      lines.push_back("show failed " + u + " " + AdShowErrorName(e));
    };
    l.onShowComplete = [this](const std::string& u, AdCompletion c) {
      lines.push_back("complete " + u + " " + AdCompletionName(c));
    };
    return l;
  }
  // Empties the log as it hands it over, so each expectation covers the outcomes since the
  // previous Take and no older ones.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;
const std::string kUnit = "Rewarded_Android";

// With a loading delay of 0 a load can finish in an Update(0), as it does in the scripted service.
// Both factories return the base type because the test parameter is one function pointer type.
std::unique_ptr<AdService> MakeLocal() { return std::make_unique<LocalAdService>(LocalAdService::Settings{{kUnit}, 0}); }
std::unique_ptr<AdService> MakeScripted() { return std::make_unique<ScriptedAdService>(); }

// The contract both forms keep; the local one is set to load at once here.
class AdContract : public ::testing::TestWithParam<std::unique_ptr<AdService> (*)()> {
 protected:
  // The parameter is a factory, not a service, so each test starts with a fresh one. The order of
  // these members matters: id is initialised by a call on ads that also uses rec, so both must be
  // declared before it.
  std::unique_ptr<AdService> ads = GetParam()();
  Recorder rec;
  AdListenerId id = ads->AddListener(rec.Listener());
};

TEST_P(AdContract, OutcomesArriveOnlyInUpdateAndNeedInitialisationAndALoadedAd) {
  ads->Load(kUnit, id);
  ads->Show(kUnit, id);
  EXPECT_TRUE(rec.lines.empty()) << "outcomes must not arrive inside the call";
  ads->Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"load failed " + kUnit + " NOT_INITIALIZED", "show failed " + kUnit + " NOT_INITIALIZED"}));

  ads->Initialize("1234567", true, id);
  ads->Update(0);
  EXPECT_EQ(rec.Take(), Lines{"initialized"});
  EXPECT_TRUE(ads->initialized());

  // Show comes before Load on purpose. It fails with NOT_READY although the load requested after
  // it succeeds in the same Update, so a show cannot profit from a later load.
  ads->Show(kUnit, id);
  ads->Load(kUnit, id);
  ads->Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"show failed " + kUnit + " NOT_READY", "loaded " + kUnit}));
}

TEST_P(AdContract, ARemovedListenerHearsNothingAndAReactionMayCallBackIn) {
  ads->Initialize("1234567", false, id);
  ads->Update(0);
  rec.Take();
  // Reacting to "loaded" by showing: the show's outcomes come at a later update, not inside this one.
  Recorder other;
  AdListener chained = other.Listener();
  AdService* service = ads.get();
  // The id is known only once AddListener has returned, after the callback was built. The lambda
  // therefore captures it by reference and reads it when the outcome is delivered.
  AdListenerId chainedId = 0;
  chained.onLoaded = [&](const std::string& u) {
    other.lines.push_back("loaded " + u);
    service->Show(u, chainedId);
  };
  chainedId = ads->AddListener(chained);
  // Both loads are requested while both listeners are registered, so the removal below tests the
  // delivery of an outcome already under way and not the request.
  ads->Load(kUnit, chainedId);
  ads->Load(kUnit, id);
  ads->RemoveListener(id);  // its component went away before the outcome arrived
  ads->Update(0);
  EXPECT_EQ(other.Take(), Lines{"loaded " + kUnit});
  EXPECT_TRUE(rec.lines.empty());
  ads->Update(0);
  ASSERT_FALSE(other.lines.empty());
  // Just the first line is compared because the services differ after it: the scripted one goes on
  // to its completion in the same Update, the local one waits for its view to be closed.
  EXPECT_EQ(other.lines.front(), "start " + kUnit);
}

// The name is chosen by index, so MakeLocal must stay first in Values.
INSTANTIATE_TEST_SUITE_P(Both, AdContract, ::testing::Values(&MakeLocal, &MakeScripted),
                         [](const auto& info) { return info.index == 0 ? "Local" : "Scripted"; });

class LocalAds : public ::testing::Test {
 protected:
  // No capped units here: these tests show the same unit again and again.
  LocalAdService ads{LocalAdService::Settings{{"Interstitial_Android", kUnit}, 0.5, {}}};
  Recorder rec;
  AdListenerId id = ads.AddListener(rec.Listener());

  // Leaves an ad on screen and the recorder empty. Two steps of 0.3 s straddle the 0.5 s loading
  // time: nothing has loaded at 0.3 s, and the ad is there at 0.6 s. It initialises on each call
  // and expects the outcome each time, so a test can call it repeatedly on one service.
  void ShowLoadedAd() {
    ads.Initialize("1234567", true, id);
    ads.Update(0);
    ads.Load(kUnit, id);
    ads.Update(0.3);
    EXPECT_EQ(rec.Take(), Lines{"initialized"}) << "loading takes 0.5 s";
    ads.Update(0.3);
    EXPECT_EQ(rec.Take(), Lines{"loaded " + kUnit});
    ads.Show(kUnit, id);
    ads.Update(0);
    EXPECT_EQ(rec.Take(), Lines{"start " + kUnit});
  }
};

TEST_F(LocalAds, HouseAdCountsDownAndReportsCompletedOrSkipped) {
  // The cases sit around the 5 s countdown: closing at exactly 5.0 already counts as completed,
  // 4.9 is one frame short, 7.5 shows that staying longer changes nothing, and 0.0 closes before
  // any frame has run.
  struct Case {
    double closeAt;
    const char* completion;
  } cases[] = {{5.0, "COMPLETED"}, {7.5, "COMPLETED"}, {4.9, "SKIPPED"}, {0.0, "SKIPPED"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeAt);
    ShowLoadedAd();
    HouseAdView& view = *ads.houseAd();
    ASSERT_TRUE(view.showing());
    EXPECT_EQ(view.unitId(), kUnit);
    EXPECT_EQ(view.secondsUntilClose(), 5);
    EXPECT_FALSE(view.closeEnabled());
    // Frames of 0.1 s of real time up to the moment of closing.
    for (int frame = 0; frame < static_cast<int>(c.closeAt * 10 + 0.5); ++frame) ads.Update(0.1);
    // The loop rounds to the nearest frame by adding 0.5 before the cast, so 5.0 gives 50 frames
    // and 4.9 gives 49. Fifty steps of 0.1 need not add up to exactly 5 in floating point, so the
    // 5.0 case also covers rounding at the threshold.
    EXPECT_EQ(view.closeEnabled(), c.closeAt >= 5.0);
    // The remaining 0.1 s is shown as 1, so the countdown rounds up and does not read 0 while the
    // view cannot yet be closed as completed. The exact comparison works because both sides come
    // from the same literal.
    if (c.closeAt == 4.9) {
      EXPECT_EQ(view.secondsUntilClose(), 1);
    }
    // Close works before closeEnabled is true and then ends as SKIPPED. The view disappears at
    // once, but the outcome waits for the next Update.
    view.Close();
    EXPECT_FALSE(view.showing());
    ads.Update(0);
    EXPECT_EQ(rec.Take(), Lines{"complete " + kUnit + " " + c.completion});
  }
}

TEST_F(LocalAds, FailuresAreReportedNotThrown) {
  Recorder failing;
  AdListenerId f = ads.AddListener(failing.Listener());
  // The failure goes to the listener whose id was passed: if rec had heard it too, the first Take
  // in ShowLoadedAd would not match. That helper also shows that a failed initialisation can be
  // followed by a successful one.
  ads.Initialize("", true, f);
  ads.Update(0);
  EXPECT_EQ(failing.Take(), Lines{"init failed INVALID_ARGUMENT"});
  EXPECT_FALSE(ads.initialized());

  ShowLoadedAd();
  ads.houseAd()->Click();
  ads.Show(kUnit, id);  // one at a time
  // This unit is not in the fixture's settings, hence NO_FILL.
  ads.Load("Banner_Android", id);
  // One second outlasts the 0.5 s loading time, and with the 5 s added below the view has run for
  // 6 s, so closing it counts as completed.
  ads.Update(1);
  EXPECT_EQ(rec.Take(), (Lines{"click " + kUnit, "show failed " + kUnit + " ALREADY_SHOWING",
                               "load failed Banner_Android NO_FILL"}));
  ads.Update(5);
  ads.houseAd()->Close();
  ads.Show(kUnit, id);  // the view used the loaded ad up
  ads.Show("Interstitial_Android", id);  // known, but never loaded
  ads.Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"complete " + kUnit + " COMPLETED", "show failed " + kUnit + " NOT_READY",
                               "show failed Interstitial_Android NOT_READY"}));
  ads.houseAd()->Close();  // nothing showing: nothing happens
  ads.houseAd()->Click();
  ads.Update(0);
  EXPECT_TRUE(rec.lines.empty());
}

// Rewarded views are capped as an ad network caps them: here one per 120 s and three a day.
TEST(LocalAdCaps, ARewardedLoadFillsOnlyWhenTheNextViewIsAllowedAndNotAfterTheDailyCap) {
  // After the units and the loading delay come the capped units, the least number of seconds
  // between views and the views per day.
  LocalAdService ads{LocalAdService::Settings{{"Interstitial_Android", kUnit}, 0.5, {kUnit}, 120, 3}};
  Recorder rec;
  AdListenerId id = ads.AddListener(rec.Listener());
  ads.Initialize("1234567", true, id);
  ads.Update(0);
  rec.Take();
  auto view = [&] {
    ads.Show(kUnit, id);
    // Starts the view before any time is counted, so the next 5 s belong entirely to its
    // countdown.
    ads.Update(0);
    ads.Update(5);
    ads.houseAd()->Close();
    ads.Update(0);
  };
  ads.Load(kUnit, id);
  ads.Update(0.5);
  EXPECT_EQ(rec.Take(), Lines{"loaded " + kUnit}) << "the first view is not held back";
  // Service time since the current view began: 5 s of watching, then 0.5 s for the interstitial's
  // load.
  double sinceView = 0;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    view();
    EXPECT_EQ(rec.Take(), (Lines{"start " + kUnit, "complete " + kUnit + " COMPLETED"}));
    sinceView = 5;
    // The game reloads after a completed view; the interstitial is not capped.
    ads.Load(kUnit, id);
    ads.Load("Interstitial_Android", id);
    ads.Update(0.5);
    sinceView += 0.5;
    // After the third view the outcome is different, so the lines are left in the recorder for the
    // check below the loop.
    if (n == 3) break;
    EXPECT_EQ(rec.Take(), Lines{"loaded Interstitial_Android"});
    // Moves to 119.9 s after the view began (5.5 + 114.4), and the next step to 120.1 s. The
    // rewarded load stays pending in between: it neither fails nor has to be requested again.
    ads.Update(120 - sinceView - 0.1);
    EXPECT_TRUE(rec.lines.empty()) << "filled before 120 s had passed since the view began";
    ads.Update(0.2);
    EXPECT_EQ(rec.Take(), Lines{"loaded " + kUnit});
  }
  // The third view of the day: the load fails at once, and again until the first view is a day old.
  EXPECT_EQ(rec.Take(), (Lines{"load failed " + kUnit + " NO_FILL", "loaded Interstitial_Android"}));
  // The views began at about 0, 120.1 and 240.2 s, and it is now 245.7 s. Adding 86150 s gives
  // 86395.7 s, a few seconds before the first view is a day (86400 s) old, so three views still
  // count. The 240 s added later lead to 86635.7 s, when the first no longer does.
  ads.Update(24 * 60 * 60 - 2 * 120 - 10);
  ads.Load(kUnit, id);
  ads.Update(0);
  EXPECT_EQ(rec.Take(), Lines{"load failed " + kUnit + " NO_FILL"});
  ads.Update(2 * 120);
  ads.Load(kUnit, id);
  ads.Update(0.5);
  EXPECT_EQ(rec.Take(), Lines{"loaded " + kUnit});
}

TEST(LocalAdCaps, TheCapsAreServiceSettingsWithDefaults) {
  std::unique_ptr<SettingsStore> owned = SettingsStore::OpenInMemory();
  SettingsStore& store = *owned;
  ServiceSettings defaults = ServiceSettings::Read(store);
  EXPECT_EQ(defaults.adRewardedUnits, (std::vector<std::string>{"Rewarded_Android", "Rewarded_iOS"}));
  EXPECT_EQ(defaults.adRewardedMinSeconds, 120);
  EXPECT_EQ(defaults.adRewardedPerDay, 30);
  // A stored name replaces the default list and is not added to it.
  store.SetString(ServiceSettings::kAdRewardedUnits, "Gift");
  store.SetInt(ServiceSettings::kAdRewardedMinSeconds, 30);
  store.SetInt(ServiceSettings::kAdRewardedPerDay, -1);  // out of range: the default
  ServiceSettings set = ServiceSettings::Read(store);
  EXPECT_EQ(set.adRewardedUnits, std::vector<std::string>{"Gift"});
  EXPECT_EQ(set.adRewardedMinSeconds, 30);
  EXPECT_EQ(set.adRewardedPerDay, 30);
}

TEST(ScriptedAds, EachOutcomeCanBeChosenAndCallsAreRecorded) {
  ScriptedAdService ads;
  Recorder rec;
  AdListenerId id = ads.AddListener(rec.Listener());
  ads.SetInitializationResult(AdInitError::InternalError);
  ads.Initialize("g1", true, id);
  ads.Update(0);
  EXPECT_EQ(rec.Take(), Lines{"init failed INTERNAL_ERROR"});
  // An empty optional stands for success, here and in the show result below.
  ads.SetInitializationResult(std::nullopt);
  ads.Initialize("g1", false, id);
  ads.SetLoadResult("Interstitial_Android", AdLoadError::NoFill);
  // The last number is how many clicks are reported between start and completion, so 2 gives two
  // click lines.
  ads.SetShowResult(kUnit, {std::nullopt, AdCompletion::Skipped, 2});
  ads.Load("Interstitial_Android", id);
  ads.Load(kUnit, id);
  ads.Show(kUnit, id);
  // One Update works through everything since the second Initialize in call order, so each step
  // can rely on the one before it: the show finds the ad that was loaded just ahead of it.
  ads.Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"initialized", "load failed Interstitial_Android NO_FILL", "loaded " + kUnit,
                               "start " + kUnit, "click " + kUnit, "click " + kUnit,
                               "complete " + kUnit + " SKIPPED"}));
  ads.SetShowResult(kUnit, {AdShowError::InternalError, AdCompletion::Completed, 0});
  ads.Load(kUnit, id);
  ads.Show(kUnit, id);
  ads.Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"loaded " + kUnit, "show failed " + kUnit + " INTERNAL_ERROR"}));
  // A show that fails does not use the ad up.
  EXPECT_TRUE(ads.loaded(kUnit));
  // Two initialize, three load and two show calls make seven; setting results and adding listeners
  // are not recorded. Index 4 is the first show, after two initialize and two load calls.
  ASSERT_EQ(ads.calls().size(), 7u);
  EXPECT_EQ(ads.calls()[0].what, "initialize");
  EXPECT_EQ(ads.calls()[0].id, "g1");
  EXPECT_FALSE(ads.lastTestMode());
  EXPECT_EQ(ads.calls()[4].what, "show");
}

}  // namespace
