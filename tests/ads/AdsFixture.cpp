/*
 * Runs the real game under test control: it starts a host, steps frames, presses buttons by scene
 * path and gives access to the scripted services. StartGame or StartAndSettle must come before the
 * helpers that use the host or its scene, since they dereference it. Helpers that look up an
 * object or button throw with its path when it is absent, which fails the test at that step. Log
 * lines gather in logLines through a sink that lives from SetUp to TearDown.
 */
#include "tests/ads/AdsFixture.h"

#include <algorithm>
#include <stdexcept>

#include "Scripts/AdvertisingAndBonuses/RegisterAdsTypes.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "app/HeadlessPush.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/ManualClock.h"
#include "platform/services/ScriptedAdService.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/services/ScriptedNotificationService.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"

using namespace hurtle;

void AdsFixture::SetUp() {
  // The game's own registration may not carry these yet; registering a type again replaces it.
  RegisterAdsTypes(TypeRegistry::Get());
  Log::SetStderr(false);
  // The sink captures this, so TearDown must remove it before the fixture goes away. The text is
  // only a view, hence the copy into logLines.
  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    if (level >= LogLevel::Info) logLines.emplace_back(text);
  });
  AudioListener::SetVolume(1);
}

void AdsFixture::TearDown() {
  // The host goes first, while the data root and the log sink it may use during shutdown are still
  // in place.
  host.reset();
  Paths::SetDataRoot({});
  Log::RemoveSink(sink_);
  Log::SetStderr(true);
  AudioListener::SetVolume(1);
}

// May be called again within a test to simulate a restart. The old host is destroyed before the
// lines are cleared, so its shutdown messages do not count for the new run, and the fixed seed
// restarts the random sequence.
void AdsFixture::StartGame(std::function<void()> beforeScene, const std::string& dataRoot) {
  host.reset();
  logLines.clear();
  Random::Seed(5);
  HostOptions options;
  options.inMemoryStore = dataRoot.empty();
  options.scriptedServices = true;
  options.servicesInstalled = std::move(beforeScene);
  // Set before the host is created, so that its file store is opened under this folder.
  if (!dataRoot.empty()) Paths::SetDataRoot(dataRoot);
  std::string error;
  host = GameHost::Create(options, error);
  if (!host) throw std::runtime_error("the game did not start: " + error);
}

void AdsFixture::StartAndSettle(std::function<void()> beforeScene) {
  StartGame(std::move(beforeScene));
  Frames(3);  // starts, initialisation, loads
}

void AdsFixture::Frame(double realSeconds) { host->Frame(realSeconds); }

void AdsFixture::Frames(int n, double realSeconds) {
  for (int i = 0; i < n; ++i) Frame(realSeconds);
}

// Leaves the statistic window open; CloseStatistic closes it. A refused choice or a push that does
// not reach that window throws instead of returning a sum.
int AdsFixture::PlayOnePush() {
  PushRequest request;
  request.level = 0;
  request.vehicle = 0;
  request.pose = 0;
  std::string error;
  if (!ChooseLevelAndSubject(*host, request, true, error)) throw std::runtime_error(error);
  PushResult r = PlayPush(*host, request);
  if (!Active("Canvases/StatisticMenu")) throw std::runtime_error("the push did not end in the statistic window");
  return r.coinsSum;
}

void AdsFixture::CloseStatistic() {
  Press("Canvases/StatisticMenu/Panel/CloseButton");
  Frames(2);
}

GameManager& AdsFixture::gm() const { return *host->game(); }

StatisticMenu& AdsFixture::statistic() const {
  auto* menu = Find("Canvases/StatisticMenu").GetComponent<StatisticMenu>();
  if (!menu) throw std::runtime_error("no statistic menu");
  return *menu;
}

SettingsStore& AdsFixture::store() const { return host->store(); }

SceneObject& AdsFixture::Find(const std::string& path) const {
  SceneObject* o = host->scene().Find(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

// A path that does not exist throws rather than counting as inactive, so a misspelt path cannot
// pass as a closed window.
bool AdsFixture::Active(const std::string& path) const { return Find(path).activeInHierarchy(); }

void AdsFixture::Press(const std::string& path) const {
  Button* b = Find(path).GetComponent<Button>();
  if (!b) throw std::runtime_error("no button at " + path);
  b->Press();
}

// The reference cast throws std::bad_cast if the installed service is not the scripted one, which
// is why StartGame sets scriptedServices.
ScriptedAdService& AdsFixture::ads() { return dynamic_cast<ScriptedAdService&>(Services::Ads()); }
ScriptedAnalyticsService& AdsFixture::analytics() {
  return dynamic_cast<ScriptedAnalyticsService&>(Services::Analytics());
}
ScriptedNotificationService& AdsFixture::notifications() {
  return dynamic_cast<ScriptedNotificationService&>(Services::Notifications());
}
// The scripted set owns a ManualClock; the game only reads it.
ManualClock& AdsFixture::clock() { return const_cast<ManualClock&>(dynamic_cast<const ManualClock&>(Services::Clock())); }

int AdsFixture::Calls(const std::string& what, const std::string& id) {
  const auto& calls = ads().calls();
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.what == what && c.id == id; }));
}

// Counts lines, not occurrences: a line containing the text twice adds one.
int AdsFixture::Logged(std::string_view text) const {
  return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

std::vector<std::string> AdsFixture::EventNames() {
  std::vector<std::string> names;
  for (const auto& e : analytics().events()) names.push_back(e.name);
  return names;
}
