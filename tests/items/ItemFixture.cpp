/*
 * Gives each test a private copy of the item assets, an in-memory settings store and a silent
 * scene with a game manager, then lets it spawn objects from JSON text. Component types are
 * registered per suite, because templates refer to them by name. SetUp() prepares the global state
 * first and ends with StartScene(), which can be called again to imitate a new start of the game:
 * the scene is replaced while the store and its values stay. Pointers into the old scene are
 * invalid after that.
 */
#include "tests/items/ItemFixture.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Items/RegisterItemTypes.h"
#include "Scripts/RegisterGameTypes.h"
#include "Scripts/Sounds/AudioManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/Data.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {
// Every sound the items ask for, each a second of silence: long enough to be "playing" when read.
const char* const kSounds[] = {"explosion_01", "damage_01", "kick_01", "shot_01", "key_01", "coin_01", "punch_01"};
}  // namespace

// The test framework calls this once for each suite built on the fixture, so several suites in one
// process register the same types on the same registry.
void ItemFixture::SetUpTestSuite() {
  // The project's layer names, as the game loads them at start-up ({"9": "Ragdoll", ...}).
  std::ifstream in(fs::path(HURTLE_SOURCE_DIR) / "assets/project/layers.json");
  std::stringstream text;
  text << in.rdbuf();
  Data layers;
  std::string error;
  if (Data::Parse(text.str(), layers, error))
    for (auto& [key, name] : layers.items()) Layers::SetName(std::atoi(key.c_str()), name.asString());
  TypeRegistry& r = TypeRegistry::Get();
  RegisterPhysicsTypes(r);
  RegisterRenderTypes(r);
  RegisterUiTypes(r);
  RegisterAnimTypes(r);
  RegisterAudioTypes(r);
  RegisterGameTypes(r);
  RegisterItemTypes(r);
  // The operation name is what the "op": "Count" entries in the tests' event lists refer to.
  r.Register<EventCounter>("EventCounter").Field("count", &EventCounter::count).Operation("Count", &EventCounter::Count);
}

void ItemFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test processes that run side by side out of each other's folders. Names
  // of parameterised tests contain slashes, which would otherwise create nested folders.
  std::string name = fmt::format("{}-{}-{}", info->test_suite_name(), info->name(), getpid());
  std::replace(name.begin(), name.end(), '/', '_');
  fs::path dir = fs::path(HURTLE_TEST_BINARY_DIR) / "assets" / name;
  // Leftovers have to go first, since the copies below fail on files that already exist.
  fs::remove_all(dir);
  fs::create_directories(dir / "Resources");
  fs::create_directories(dir / "art");
  // The real item templates and their pictures, and nothing else of the game's data: no levels,
  // no vehicles.
  fs::copy(fs::path(HURTLE_SOURCE_DIR) / "assets/Resources/Items", dir / "Resources/Items", fs::copy_options::recursive);
  for (const char* art : {"items", "shapes"})
    fs::copy(fs::path(HURTLE_SOURCE_DIR) / "assets/art" / art, dir / "art" / art, fs::copy_options::recursive);
  assetsDir = dir.string();
  Paths::SetAssetsDir(assetsDir);
  // The cache is shared by the whole process and could still hold resources loaded from the
  // previous test's folder.
  Resources::ClearCache();
  PhysicsSettings settings;
  // Zero gravity is set before the scene exists, so its physics world starts with it and bodies
  // stay where tests put them.
  settings.gravity = {0, 0};
  PhysicsSettings::SetProject(settings);

  // The handler captures this fixture, so TearDown() has to remove it before the fixture is
  // destroyed.
  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    if (level >= LogLevel::Warning) logLines.emplace_back(text);
  });
  store = SettingsStore::OpenInMemory();
  // The store must be current before the scene is built, because the game manager takes the saved
  // coins from it.
  SettingsStore::SetCurrent(store.get());
  AudioListener::SetVolume(1);
  StartScene();
}

void ItemFixture::StartScene() {
  // Assigning the new scene directly would construct it while the old one was still alive.
  // Resetting first means that the two do not overlap.
  scene.reset();
  scene = std::make_unique<Scene>();
  scene->time().SetFixedDeltaTime(kStep);
  scene->AddService(std::make_unique<AudioService>(*scene, std::make_unique<HeadlessAudioBackend>()));
  PhysicsWorld::Of(*scene);
  scene->BeginBuild();
  SceneObject* o = scene->CreateObject("GameManager");
  audio = o->AddComponent<AudioManager>();
  for (const char* s : kSounds)
    {
      Sound sound;
      sound.name = s;
      // 8000 samples at 8000 per second on one channel last exactly one second.
      sound.clip = AudioClip::FromSamples(s, 8000, 1, std::vector<std::int16_t>(8000, 0));
      audio->sounds.push_back(sound);
    }
  gm = o->AddComponent<GameManager>();
  // The link and the sound list are filled in before the build ends, so they are in place when the
  // first frame runs.
  gm->audioManager = audio;
  scene->EndBuild();
  Frame();
}

void ItemFixture::TearDown() {
  // The scene goes first, while the store is still current and the log handler still attached, as
  // components may use either while they are destroyed.
  scene.reset();
  SettingsStore::SetCurrent(nullptr);
  Log::RemoveSink(sink_);
  fs::remove_all(assetsDir);
}

// Broken JSON raises an exception with the parser's message, so the test fails here instead of
// going on with a null template.
std::shared_ptr<const Template> ItemFixture::Load(std::string_view json, const std::string& name) {
  std::string error;
  auto t = Template::FromText(json, name, error);
  if (!t) throw std::runtime_error(error);
  return t;
}

SceneObject* ItemFixture::Spawn(std::string_view json, SceneObject* parent) {
  return Load(json)->Instantiate(*scene, parent);
}

// The tag and the PartStatistic component are what set this apart from a Ball: the tests expect
// damage and contact reactions for it.
SceneObject* ItemFixture::Part(Vec2 at, float radius) {
  return Spawn(fmt::format(R"({{"name": "Part", "tag": "Ragdoll", "position": [{}, {}], "components": [
      {{"type": "RigidBody", "gravityScale": 0}}, {{"type": "CircleCollider", "radius": {}}}, {{"type": "PartStatistic"}}]}})",
                           at.x, at.y, radius));
}

SceneObject* ItemFixture::Ball(Vec2 at, const std::string& tag, float mass) {
  return Spawn(fmt::format(R"({{"name": "Ball", "tag": "{}", "position": [{}, {}], "components": [
      {{"type": "RigidBody", "gravityScale": 0, "mass": {}}}, {{"type": "CircleCollider", "radius": 0.2}}]}})",
                           tag, at.x, at.y, mass));
}

// `path` is relative to Resources and has no extension. The temporary stream closes at the end of
// its statement, so the file is complete before the cache is cleared and the next load reads it.
void ItemFixture::WriteResource(const std::string& path, std::string_view json) {
  fs::path file = fs::path(assetsDir) / "Resources" / (path + ".json");
  fs::create_directories(file.parent_path());
  std::ofstream(file) << json;
  Resources::ClearCache();
}

// The button's event is static, so listeners in the scene can be reached without creating a
// button.
void ItemFixture::Launch() { FireButton::OnFireButtonChange.Invoke(true, 0.5f); }
void ItemFixture::RestartPush() { FireButton::OnFireButtonChange.Invoke(false, 0); }

PhysicsWorld& ItemFixture::world() const { return PhysicsWorld::Of(*scene); }
void ItemFixture::Gravity(Vec2 g) const { world().SetGravity(g); }
bool ItemFixture::Playing(const std::string& sound) const { return audio->CheckIsPlaying(sound); }
// This refers to the game manager's live list, so it changes with later hits and must not be kept
// across StartScene().
const std::vector<float>& ItemFixture::Hits() const { return gm->allDamagesPerPush; }

// The name is inserted without escaping, so it must not contain quotes or backslashes.
std::string ItemFixture::CounterJson(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "EventCounter"}]})";
}

// Lines below warning level are not collected, so they cannot be found here. The list is not
// cleared by StartScene().
bool ItemFixture::Logged(std::string_view part) const {
  return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}
