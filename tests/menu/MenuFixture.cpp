/*
 * Builds a small but complete menu game for each test: generated levels and vehicles beside the
 * game's own window templates and pictures, in a folder of its own. SetUp writes that folder,
 * points the asset paths at it, installs the store, services and log sink, and then lets StartGame
 * build the scene, whose components rely on them. Restart replaces the scene but keeps store and
 * assets, so saved progress carries over. The accessors look objects up by path in the current
 * scene, so references taken before a Restart must not be used after it.
 */
#include "tests/menu/MenuFixture.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/BuyLevelsMenu.h"
#include "Scripts/Menu/BuyVehicleMenu.h"
#include "Scripts/Menu/CheatMenu.h"
#include "Scripts/Menu/DeveloperMode.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/PauseMenu.h"
#include "Scripts/Menu/RateMenu.h"
#include "Scripts/Menu/RegisterDesktopTypes.h"
#include "Scripts/Menu/RegisterMenuTypes.h"
#include "Scripts/Menu/VehicleMenu.h"
#include "Scripts/RegisterGameTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A level: its camera area, a start point, ground and a few shapes to be seen in its picture.
std::string LevelJson(int i) {
  // {0} numbers the object from 00 and {1} the name from 1, so index 0 is "Canyon 1". {2} moves
  // the bomb from x = -2 to 9 across the 12 levels, inside the area of 32 by 18, which makes each
  // level's picture different.
  return fmt::format(R"({{"name": "Level{0:02d}", "components": [
    {{"type": "LevelSettings", "levelName": "Canyon {1}", "subjectStartPoint": "Start", "subjectStartPointTransport": "Start"}},
    {{"type": "PolygonCollider", "isTrigger": true, "paths": [[[-16, -9], [16, -9], [16, 9], [-16, 9]]]}}],
   "children": [
    {{"name": "Start", "position": [-10, -4]}},
    {{"name": "Ground", "position": [0, -7.5], "components": [{{"type": "SpriteRenderer", "size": [32, 3], "color": "#5C8F3C"}}]}},
    {{"name": "Ramp", "position": [-6, -4.5], "angle": 20, "components": [{{"type": "SpriteRenderer", "size": [9, 1], "color": "#8A5A2B"}}]}},
    {{"name": "Bomb", "position": [{2}, -4], "components": [{{"type": "SpriteRenderer", "shape": "Circle", "size": [2, 2], "color": "#202020"}}]}}]}})",
                     i, i + 1, -2 + i);
}

// One pose of a vehicle: a body and two wheels, launched with the fire button.
std::string PoseJson(int vehicle, int pose) {
  return fmt::format(R"({{"name": "Pose{1}", "components": [
    {{"type": "SubjectSettings", "vehicleName": "Cart {0}", "poseName": "Pose {1}", "vehicleControl": "fireButton"}}],
   "children": [
    {{"name": "Body", "components": [{{"type": "SpriteRenderer", "size": [3, 1.2], "color": "#C8463C"}}, {{"type": "BoxCollider", "size": [3, 1.2]}}]}},
    {{"name": "WheelA", "position": [-1, -0.8], "components": [{{"type": "SpriteRenderer", "shape": "Circle", "size": [0.9, 0.9], "color": "#222222"}}, {{"type": "CircleCollider", "radius": 0.45}}]}},
    {{"name": "WheelB", "position": [1, -0.8], "components": [{{"type": "SpriteRenderer", "shape": "Circle", "size": [0.9, 0.9], "color": "#222222"}}, {{"type": "CircleCollider", "radius": 0.45}}]}}]}})",
                     vehicle, pose);
}

// References are paths from the root, so renaming an object breaks the fields that point to it.
// The two buy dialogs lie inside the window templates and exist only once these are expanded.
// Fire, VehicleButtons, Joystick and FillBar are bare objects, enough for the GameManager's fields
// to find.
const char* kScene = R"({"scene": true, "children": [
  {"name": "GameManager", "components": [{"type": "GameManager",
    "_canvasTopControls": "Canvases/TopControls", "_canvasBottomControls": "Canvases/BottomControls",
    "_canvasLevelsMenu": "Canvases/LevelsMenu", "_canvasFire": "Canvases/Fire", "_canvasPauseMenu": "Canvases/PauseMenu",
    "_canvasVehicleMenu": "Canvases/VehicleMenu", "_canvasBuyLevelsMenu": "Canvases/LevelsMenu/BuyLevelsMenu",
    "_canvasBuyVehicleMenu": "Canvases/VehicleMenu/BuyVehicleMenu", "_canvasCheatMenu": "Canvases/CheatMenu",
    "_canvasRate": "Canvases/RateMenu", "_canvasVehicleButtons": "Canvases/VehicleButtons",
    "_canvasJoystick": "Canvases/Joystick", "_canvasFillBar": "Canvases/FillBar"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvases", "children": [
    {"name": "TopControls", "components": [{"type": "Canvas", "sortingOrder": 20},
      {"type": "TopControls", "_menuPause": "Canvases/PauseMenu", "_menuCheat": "Canvases/CheatMenu",
       "_gameManager": "GameManager:GameManager", "pauseButton": "Canvases/TopControls/Pause",
       "cheatButton": "Canvases/TopControls/Cheat"}],
     "children": [{"name": "Pause"}, {"name": "Cheat", "components": [{"type": "DeveloperOnly"}]}]},
    {"name": "BottomControls", "components": [{"type": "Canvas", "sortingOrder": 20},
      {"type": "BottomControls", "_gameManager": "GameManager:GameManager", "_poseNextButton": "Canvases/BottomControls/NextPose"}],
     "children": [{"name": "NextPose"}]},
    {"name": "Fire"}, {"name": "VehicleButtons"}, {"name": "Joystick"}, {"name": "FillBar"},
    {"template": "ui/LevelsMenu"}, {"template": "ui/VehicleMenu"}, {"template": "ui/PauseMenu"},
    {"template": "ui/RateMenu"}, {"template": "ui/CheatMenu"}, {"template": "ui/CheckInternetMenu", "active": false}]}]})";

template <class T>
T& ComponentAt(const Scene& scene, const std::string& path) {
  SceneObject* o = scene.Find(path);
  EXPECT_NE(o, nullptr) << path;
  T* c = o ? o->GetComponent<T>() : nullptr;
  EXPECT_NE(c, nullptr) << path;
  return *c;
}

}  // namespace

// Templates name their components by type string, so the types have to be registered before
// StartGame builds a scene. gtest calls this once per suite, on the same registry each time.
void MenuFixture::SetUpTestSuite() {
  TypeRegistry& r = TypeRegistry::Get();
  RegisterPhysicsTypes(r);
  RegisterRenderTypes(r);
  RegisterUiTypes(r);
  RegisterAnimTypes(r);
  RegisterAudioTypes(r);
  RegisterGameTypes(r);
  RegisterMenuTypes(r);
  RegisterDesktopTypes(r);
}

void MenuFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = fmt::format("{}-{}-{}", info->test_suite_name(), info->name(), getpid());
  // Parametrised tests have a slash in their names, such as "Screens/Layout", which would make
  // nested folders. The process id keeps test processes that run side by side apart.
  std::replace(name.begin(), name.end(), '/', '_');
  fs::path dir = fs::path(HURTLE_TEST_BINARY_DIR) / "assets" / name;
  fs::remove_all(dir);
  for (int i = 0; i < 12; ++i) WriteFile(dir / "Resources/Levels" / fmt::format("{:02d}_Canyon.json", i), LevelJson(i));
  // 13 vehicles with one pose each, except vehicle 3 with two, which gives a pose switch something
  // to change: 14 files in all.
  for (int v = 0; v < 13; ++v)
    for (int p = 0; p < (v == 3 ? 2 : 1); ++p)
      WriteFile(dir / "Resources/Subjects" / fmt::format("{:02d}", v) / fmt::format("{:02d}_Pose.json", p), PoseJson(v, p));
  for (const auto& f : fs::directory_iterator(fs::path(HURTLE_SOURCE_DIR) / "assets/Resources/ui"))
    if (f.path().extension() == ".json") {
      fs::create_directories(dir / "Resources/ui");
      fs::copy_file(f.path(), dir / "Resources/ui" / f.path().filename());
    }
  // The windows' skin and icons are the game's own pictures.
  fs::create_directories(dir / "art");
  // Without the recursive option, copy takes the files of the folder but not its subfolders, and
  // it makes just the last folder of the target, so art must exist first.
  fs::copy(fs::path(HURTLE_SOURCE_DIR) / "assets/art/ui", dir / "art/ui");
  assetsDir = dir.string();
  Paths::SetAssetsDir(assetsDir);
  // Resource names repeat from test to test while the folder changes, so templates cached for an
  // earlier folder have to go.
  Resources::ClearCache();

  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    if (level >= LogLevel::Warning) logLines.emplace_back(text);
  });
  store = SettingsStore::OpenInMemory();
  SettingsStore::SetCurrent(store.get());
  Services::Install(Services::Scripted());
  // Static state that outlives a test, so it is put back to a known value before the scene starts.
  AudioListener::SetVolume(1);
  DeveloperMode::Set(false);
  StartGame();
}

void MenuFixture::TearDown() {
  // The scene goes first, while the services, the store and the log sink that its components may
  // use as they are destroyed are still there. The current store is unset before the store itself
  // goes with the fixture.
  scene.reset();
  Services::Uninstall();
  SettingsStore::SetCurrent(nullptr);
  Log::RemoveSink(sink_);
  fs::remove_all(assetsDir);
}

void MenuFixture::StartGame() {
  std::string error;
  auto t = Template::FromText(kScene, "menu test scene", error);
  // On a load error ASSERT_TRUE returns from this function alone, and after a Restart `scene` is
  // then empty.
  ASSERT_TRUE(t) << error;
  scene = std::make_unique<Scene>();
  t->InstantiateAsScene(*scene);
  Frame();
}

void MenuFixture::Restart() {
  // Destroys the old scene before the new one is built, so that two games do not share the store
  // and services at once.
  scene.reset();
  StartGame();
}

void MenuFixture::Frame(double realSeconds) { scene->RunFrame(realSeconds); }
void MenuFixture::Frames(int n, double realSeconds) {
  for (int i = 0; i < n; ++i) Frame(realSeconds);
}

SceneObject& MenuFixture::Find(const std::string& path) const {
  SceneObject* o = scene->Find(path);
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

void MenuFixture::Press(const std::string& path) const {
  Button* b = Find(path).GetComponent<Button>();
  if (!b) throw std::runtime_error("no button at " + path);
  b->Press();
}

// A hidden parent counts too: a buy dialog is inactive while its window is.
bool MenuFixture::Active(const std::string& path) const { return Find(path).activeInHierarchy(); }

GameManager& MenuFixture::gm() const { return ComponentAt<GameManager>(*scene, "GameManager"); }
LevelsMenu& MenuFixture::levels() const { return ComponentAt<LevelsMenu>(*scene, "Canvases/LevelsMenu"); }
BuyLevelsMenu& MenuFixture::buyLevels() const {
  return ComponentAt<BuyLevelsMenu>(*scene, "Canvases/LevelsMenu/BuyLevelsMenu");
}
VehicleMenu& MenuFixture::vehicles() const { return ComponentAt<VehicleMenu>(*scene, "Canvases/VehicleMenu"); }
BuyVehicleMenu& MenuFixture::buyVehicles() const {
  return ComponentAt<BuyVehicleMenu>(*scene, "Canvases/VehicleMenu/BuyVehicleMenu");
}
PauseMenu& MenuFixture::pause() const { return ComponentAt<PauseMenu>(*scene, "Canvases/PauseMenu"); }
RateMenu& MenuFixture::rate() const { return ComponentAt<RateMenu>(*scene, "Canvases/RateMenu"); }
CheatMenu& MenuFixture::cheat() const { return ComponentAt<CheatMenu>(*scene, "Canvases/CheatMenu"); }

void MenuFixture::StartWithCoins(int coins) {
  // The store outlives the scene, so the amount is written first and the new scene starts with it
  // in place.
  store->SetInt("PlayerCoins", coins);
  Restart();
}
