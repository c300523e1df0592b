/*
 * Runs the real game inside a test process and gives tests the means to drive it. A test calls
 * StartGame or StartDrawnGame first, then places a subject, holds the button and steps frames; the
 * accessors all go through the current host and need one to be running. Failed lookups and failed
 * starts throw, which the test framework reports as a failure. Asset folder, data root, log sinks
 * and event subscriptions are shared by the whole process, so whatever is changed here is put back
 * on teardown or in a destructor.
 */
#include "tests/game/GameFixture.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "app/HeadlessPush.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {
// The folder of the real assets, as found before any test moved it.
const std::string& RealAssets() {
  // The static is filled on the first call and then stays, so that first call has to come before
  // SetAssetsDir moves the folder.
  static const std::string dir = Paths::AssetsDir();
  return dir;
}
}  // namespace

FireChangeProbe::FireChangeProbe(std::function<void(bool, float)> during) : during_(std::move(during)) {
  // The handler captures this probe, so the destructor must remove it or a later launch would call
  // into a dead object.
  id_ = FireButton::OnFireButtonChange.Add([this](bool released, float fill) {
    calls.push_back({released, fill});
    if (during_) during_(released, fill);
  });
}

FireChangeProbe::~FireChangeProbe() { FireButton::OnFireButtonChange.Remove(id_); }

TempAssets::TempAssets(const std::string& name) {
  // Called only to fix the real folder's path before it is replaced below.
  RealAssets();
  // The process id keeps test processes that run at the same time out of each other's folders.
  dir_ = fs::path(HURTLE_TEST_BINARY_DIR) / "assets" / fmt::format("{}-{}", name, getpid());
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "Resources");
  // Only the project settings are copied. Levels and subjects start out empty, so a catalogue
  // holds just what the test writes.
  fs::copy(fs::path(RealAssets()) / "project", dir_ / "project", fs::copy_options::recursive);
  Paths::SetAssetsDir(dir_.string());
  // Without this, resources cached from the previous folder could still be served.
  Resources::ClearCache();
}

TempAssets::~TempAssets() {
  Paths::SetAssetsDir(RealAssets());
  Resources::ClearCache();
  std::error_code ignored;
  // The error code overload is used so that a failed removal does not throw out of the destructor.
  fs::remove_all(dir_, ignored);
}

void TempAssets::Write(const std::string& relative, std::string_view text) const {
  fs::path file = dir_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void GameFixture::SetUp() {
  // A static initialiser runs once per process, so the type is registered a single time however
  // many tests use the fixture.
  static const bool registered = [] {
    TypeRegistry::Get().Register<CallCounter>("CallCounter").Operation("Count", &CallCounter::Count);
    return true;
  }();
  (void)registered;
  RealAssets();
  Log::SetStderr(false);
  // Info and more severe lines are collected for Logged. The sink captures this fixture and is
  // therefore removed in TearDown.
  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    if (level >= LogLevel::Info) logLines.emplace_back(text);
  });
}

void GameFixture::TearDown() {
  // The game ends first, while its data root and the log sink are still in place, so lines logged
  // during its shutdown are still caught.
  host.reset();
  Paths::SetDataRoot({});
  Log::RemoveSink(sink_);
  Log::SetStderr(true);
}

namespace {

std::unique_ptr<GameHost> Start(const HostOptions& options) {
  // Seeding before the game is created gives each start the same sequence of random numbers.
  Random::Seed(5);
  std::string error;
  auto host = GameHost::Create(options, error);
  if (!host) throw std::runtime_error("the game did not start: " + error);
  return host;
}

}  // namespace

void GameFixture::StartGame(const std::string& scenePath, const std::string& dataRoot) {
  // The old game is gone before the next one is created, so two never run together and a store
  // file is not held by both.
  host.reset();
  HostOptions options;
  options.inMemoryStore = dataRoot.empty();
  options.scriptedServices = true;
  options.scenePath = scenePath;
  if (!dataRoot.empty()) Paths::SetDataRoot(dataRoot);
  host = Start(options);
}

void GameFixture::StartDrawnGame(int width, int height) {
  host.reset();
  HostOptions options;
  options.inMemoryStore = true;
  options.scriptedServices = true;
  options.offscreenWidth = width;
  options.offscreenHeight = height;
  host = Start(options);
}

void GameFixture::Frame(double realSeconds) { host->Frame(realSeconds); }

void GameFixture::Frames(int n, double realSeconds) {
  for (int i = 0; i < n; ++i) Frame(realSeconds);
}

void GameFixture::RunGameSeconds(double gameSeconds, double realSeconds) {
  // The end is set in game time, so the number of frames depends on the time scale. At 1.5, a
  // frame of 1/60 s adds 0.025 s and 0.55 s takes 22 frames. The 1e-9 keeps rounding from adding
  // one more.
  const double end = scene().time().time() + gameSeconds;
  while (scene().time().time() + 1e-9 < end) Frame(realSeconds);
}

void GameFixture::PlaceSubject(int level, int vehicle, int pose) {
  PushRequest request;
  request.level = level;
  request.vehicle = vehicle;
  request.pose = pose;
  std::string error;
  if (!ChooseLevelAndSubject(*host, request, true, error)) throw std::runtime_error(error);
}

void GameFixture::HoldAndRelease(double realSeconds) {
  FireButton* fire = gm().fireButton.get();
  fire->OnFireButtonHold();
  // Adding a half rounds to the nearest frame: 0.4 s gives 24.5, cut to 24 frames. Without it, a
  // product just below a whole number would lose a frame.
  Frames(static_cast<int>(realSeconds * 60 + 0.5));
  fire->OnFireButtonRelease();
}

GameManager& GameFixture::gm() const { return *host->game(); }
Scene& GameFixture::scene() const { return host->scene(); }
SettingsStore& GameFixture::store() const { return host->store(); }

SceneObject& GameFixture::Find(const std::string& path) const {
  SceneObject* o = scene().Find(path);
  // Throwing here lets tests chain calls on the result without a null check, and the message names
  // the missing path.
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

bool GameFixture::Active(const std::string& path) const { return Find(path).activeInHierarchy(); }

PartStatistic& GameFixture::Part(const std::string& part) const {
  auto* p = Find("Subject/Ragdoll/" + part).GetComponent<PartStatistic>();
  if (!p) throw std::runtime_error("no PartStatistic on " + part);
  return *p;
}

AudioSource& GameFixture::SourceOf(const std::string& sound) const {
  // An entry without a source is passed over, so it ends in the same exception as an unknown name.
  for (const ::Sound& s : gm().audioManager->sounds)
    if (s.name == sound && s.source) return *s.source.get();
  throw std::runtime_error("no sound " + sound);
}

std::string GameFixture::CoinLabel() const { return gm()._topControls->playerCoinsAmount->text; }

bool GameFixture::Logged(std::string_view text) const {
  return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
}

Collision GameFixture::Hit(std::string_view tag, float speed) {
  Collision c;
  c.tag = tag;
  c.relativeVelocity = Vec2{speed, 0};
  return c;
}

SceneObject& GameFixture::Spawn(std::string_view json, Vec3 at) {
  std::string error;
  auto t = Template::FromText(json, "test template", error);
  if (!t) throw std::runtime_error("test template: " + error);
  // The fixture keeps the template for as long as it lives, and TearDown ends the game before the
  // list is released, so spawned objects do not outlast their template.
  templates_.push_back(t);
  return *t->Instantiate(scene(), nullptr, at, 0);
}
