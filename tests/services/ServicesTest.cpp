/*
 * Checks the global service registry, the local cloud service and the settings that configure the
 * desktop set. Tests hand a ServiceSet to Services::Install, reach the services through the static
 * accessors and drive them with Services::Pump, which is where waiting callbacks run. The registry
 * is shared by the whole process, so each test that installs services also uninstalls them. The
 * cloud test works without the registry and calls Update itself.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/Paths.h"
#include "platform/services/LocalCloudServices.h"
#include "platform/services/ManualClock.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/services/ScriptedCloudServices.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

namespace {

TEST(Services, NothingInstalledAborts) {
  // Makes the test independent of whatever ran earlier in this process.
  Services::Uninstall();
  EXPECT_FALSE(Services::installed());
  EXPECT_DEATH(Services::Ads(), "before Services::Install");
  Services::Pump(0.016);  // harmless before install
}

TEST(Services, InstalledServicesAreFoundAndPumpedOnTheMainThread) {
  ServiceSet set;
  auto analytics = std::make_unique<ScriptedAnalyticsService>();
  // Taken before the move, because the set and then the registry own the object; used only until
  // Uninstall.
  ScriptedAnalyticsService* recorded = analytics.get();
  set.analytics = std::move(analytics);
  auto cloud = std::make_unique<ScriptedCloudServices>();
  ScriptedCloudServices* scriptedCloud = cloud.get();
  set.cloud = std::move(cloud);
  Services::Install(std::move(set));  // the rest are filled with scripted forms

  Services::Analytics().Report("open_pause_window");
  EXPECT_EQ(recorded->events().size(), 1u);
  // No clock or network was put in the set, so these values come from the scripted forms that
  // Install filled in.
  EXPECT_EQ(Services::Clock().Now().ToText(), "2027-01-05T10:00:00");
  EXPECT_EQ(Services::Network().Current(), NetworkReachability::ReachableViaLocalNetwork);

  scriptedCloud->SetResult({false, "scripted outage"});
  std::string outcome;
  CloudRequestId forgotten = Services::Cloud().Start("staging", [&](const CloudResult&) { outcome += "forgotten "; });
  Services::Cloud().Start("production", [&](const CloudResult& r) { outcome += r.succeeded ? "ok" : r.error; });
  // Forgetting drops only the callback: the request still appears in environments() below, but
  // "forgotten " never reaches the outcome.
  Services::Cloud().Forget(forgotten);
  EXPECT_TRUE(outcome.empty());
  Services::Pump(0.016);
  EXPECT_EQ(outcome, "scripted outage");
  EXPECT_EQ(scriptedCloud->environments(), (std::vector<std::string>{"staging", "production"}));

  // The quit flag is cleared before and after, so that it neither depends on other tests nor leaks
  // into them.
  Services::Quit().Reset();
  EXPECT_FALSE(Services::Quit().requested());
  Services::Quit().Request();
  EXPECT_TRUE(Services::Quit().requested());
  Services::Quit().Reset();
  Services::Uninstall();
  EXPECT_FALSE(Services::installed());
}

TEST(LocalCloud, CompletesOnAWorkerAndReportsOnTheMainThread) {
  LocalCloudServices cloud;
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::string> outcomes;
  bool onMain = true;
  auto record = [&](const CloudResult& r) {
    onMain = onMain && std::this_thread::get_id() == main;
    outcomes.push_back(r.succeeded ? "ok" : "error: " + r.error);
  };
  cloud.Start("production", record);
  cloud.Start("", record);
  CloudRequestId gone = cloud.Start("production", [&](const CloudResult&) { outcomes.push_back("forgotten"); });
  cloud.Forget(gone);
  EXPECT_TRUE(outcomes.empty());
  ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }, [&] { cloud.Update(0.016); }));
  // One more update gives the forgotten callback a chance to show up if it were still held.
  cloud.Update(0.016);
  // Worker completion order is not fixed, so the outcomes are sorted before comparing.
  std::sort(outcomes.begin(), outcomes.end());
  EXPECT_EQ(outcomes, (std::vector<std::string>{"error: the environment name is empty", "ok"}));
  EXPECT_TRUE(onMain);
}

TEST(Services, DesktopSetRunsHeadlessWithItsSettingsFromTheStore) {
  TempDir dir;
  Paths::SetDataRoot(dir.path().string());
  LogCapture log;
  auto store = SettingsStore::OpenInMemory();
  // The empty entry between the two commas must be dropped, leaving two units.
  store->SetString(ServiceSettings::kAdUnits, "House_1,,House_2");
  // A negative time is refused with a log line, and the default of 0.5 seconds is used.
  store->SetInt(ServiceSettings::kAdLoadMilliseconds, -5);
  store->SetInt(ServiceSettings::kAnalyticsBatchSize, 3);
  ServiceSettings read = ServiceSettings::Read(*store);
  EXPECT_EQ(read.adUnits, (std::vector<std::string>{"House_1", "House_2"}));
  EXPECT_DOUBLE_EQ(read.adLoadSeconds, 0.5);
  EXPECT_EQ(log.Count("services.ads.loadMilliseconds = -5"), 1);
  EXPECT_EQ(read.analyticsBatchSize, 3);
  EXPECT_EQ(read.analyticsEndpoint, "") << "nothing is sent unless asked for";
  EXPECT_EQ(ServiceSettings::Read(*SettingsStore::OpenInMemory()).adUnits.size(), 4u);

  Services::Install(Services::Desktop(*store, true));
  Services::Analytics().Report("open_shop_levels");
  // Due a second ago, so the first check after Install delivers it.
  Services::Notifications().Schedule("c", "t", "x", Services::Clock().Now().AddSeconds(-1));
  Services::Browser().Open("https://store.example/");
  Services::Ads().houseAd();
  ASSERT_NE(Services::Ads().houseAd(), nullptr);
  // Three pumps of 0.5 make 1.5 seconds, enough to pass the one-second interval between
  // notification checks.
  for (int i = 0; i < 3; ++i) Services::Pump(0.5);
  Services::Uninstall();
  // Cleared before the temporary folder is removed, so later tests do not write to a path that is
  // gone.
  Paths::SetDataRoot({});
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data/analytics.jsonl"));
  EXPECT_EQ(log.Count("notification 1 on c: t / x"), 1) << log.text();
  EXPECT_EQ(log.Count("browser: would open"), 1) << log.text();
}

}  // namespace
