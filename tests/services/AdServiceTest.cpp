#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/HouseAdView.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/ScriptedAdService.h"

using namespace hurtle;

namespace {

// A listener that writes each outcome as a line: "loaded Rewarded_Android", "complete X SKIPPED", ...
struct Recorder {
  std::vector<std::string> lines;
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
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;
const std::string kUnit = "Rewarded_Android";

std::unique_ptr<AdService> MakeLocal() { return std::make_unique<LocalAdService>(LocalAdService::Settings{{kUnit}, 0}); }
std::unique_ptr<AdService> MakeScripted() { return std::make_unique<ScriptedAdService>(); }

// The contract both forms keep; the local one is set to load at once here.
class AdContract : public ::testing::TestWithParam<std::unique_ptr<AdService> (*)()> {
 protected:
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
  AdListenerId chainedId = 0;
  chained.onLoaded = [&](const std::string& u) {
    other.lines.push_back("loaded " + u);
    service->Show(u, chainedId);
  };
  chainedId = ads->AddListener(chained);
  ads->Load(kUnit, chainedId);
  ads->Load(kUnit, id);
  ads->RemoveListener(id);  // its component went away before the outcome arrived
  ads->Update(0);
  EXPECT_EQ(other.Take(), Lines{"loaded " + kUnit});
  EXPECT_TRUE(rec.lines.empty());
  ads->Update(0);
  ASSERT_FALSE(other.lines.empty());
  EXPECT_EQ(other.lines.front(), "start " + kUnit);
}

INSTANTIATE_TEST_SUITE_P(Both, AdContract, ::testing::Values(&MakeLocal, &MakeScripted),
                         [](const auto& info) { return info.index == 0 ? "Local" : "Scripted"; });

class LocalAds : public ::testing::Test {
 protected:
  LocalAdService ads{LocalAdService::Settings{{"Interstitial_Android", kUnit}, 0.5}};
  Recorder rec;
  AdListenerId id = ads.AddListener(rec.Listener());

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
    EXPECT_EQ(view.closeEnabled(), c.closeAt >= 5.0);
    if (c.closeAt == 4.9) {
      EXPECT_EQ(view.secondsUntilClose(), 1);
    }
    view.Close();
    EXPECT_FALSE(view.showing());
    ads.Update(0);
    EXPECT_EQ(rec.Take(), Lines{"complete " + kUnit + " " + c.completion});
  }
}

TEST_F(LocalAds, FailuresAreReportedNotThrown) {
  Recorder failing;
  AdListenerId f = ads.AddListener(failing.Listener());
  ads.Initialize("", true, f);
  ads.Update(0);
  EXPECT_EQ(failing.Take(), Lines{"init failed INVALID_ARGUMENT"});
  EXPECT_FALSE(ads.initialized());

  ShowLoadedAd();
  ads.houseAd()->Click();
  ads.Show(kUnit, id);  // one at a time
  ads.Load("Banner_Android", id);
  ads.Update(1);
  EXPECT_EQ(rec.Take(), (Lines{"click " + kUnit, "show failed " + kUnit + " ALREADY_SHOWING",
                               "load failed Banner_Android NO_FILL"}));
  ads.Update(5);
  ads.houseAd()->Close();
  ads.Show(kUnit, id);  // still loaded: a house ad can be shown again
  ads.Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"complete " + kUnit + " COMPLETED", "start " + kUnit}));
  ads.houseAd()->Close();
  ads.Show("Interstitial_Android", id);  // known, but never loaded
  ads.Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"complete " + kUnit + " SKIPPED", "show failed Interstitial_Android NOT_READY"}));
  ads.houseAd()->Close();  // nothing showing: nothing happens
  ads.houseAd()->Click();
  ads.Update(0);
  EXPECT_TRUE(rec.lines.empty());
}

TEST(ScriptedAds, EachOutcomeCanBeChosenAndCallsAreRecorded) {
  ScriptedAdService ads;
  Recorder rec;
  AdListenerId id = ads.AddListener(rec.Listener());
  ads.SetInitializationResult(AdInitError::InternalError);
  ads.Initialize("g1", true, id);
  ads.Update(0);
  EXPECT_EQ(rec.Take(), Lines{"init failed INTERNAL_ERROR"});
  ads.SetInitializationResult(std::nullopt);
  ads.Initialize("g1", false, id);
  ads.SetLoadResult("Interstitial_Android", AdLoadError::NoFill);
  ads.SetShowResult(kUnit, {std::nullopt, AdCompletion::Skipped, 2});
  ads.Load("Interstitial_Android", id);
  ads.Load(kUnit, id);
  ads.Show(kUnit, id);
  ads.Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"initialized", "load failed Interstitial_Android NO_FILL", "loaded " + kUnit,
                               "start " + kUnit, "click " + kUnit, "click " + kUnit,
                               "complete " + kUnit + " SKIPPED"}));
  ads.SetShowResult(kUnit, {AdShowError::InternalError, AdCompletion::Completed, 0});
  ads.Load(kUnit, id);
  ads.Show(kUnit, id);
  ads.Update(0);
  EXPECT_EQ(rec.Take(), (Lines{"loaded " + kUnit, "show failed " + kUnit + " INTERNAL_ERROR"}));
  EXPECT_TRUE(ads.loaded(kUnit));
  ASSERT_EQ(ads.calls().size(), 7u);
  EXPECT_EQ(ads.calls()[0].what, "initialize");
  EXPECT_EQ(ads.calls()[0].id, "g1");
  EXPECT_FALSE(ads.lastTestMode());
  EXPECT_EQ(ads.calls()[4].what, "show");
}

}  // namespace
