/*
 * Builds and tears down the surroundings of a test: a folder of its own, asset and data paths,
 * default physics settings, a log sink and an in-memory settings store. SetUp points process-wide
 * state at these, and TearDown undoes what must not outlive the fixture. Spawn and LoadPicture
 * carry data in from JSON and from PNG files.
 */
#include "tests/utils/UtilsFixture.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Scripts/Utils/RegisterUtilsTypes.h"
#include "app/Registration.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/render/Sprite.h"

namespace fs = std::filesystem;
using namespace hurtle;

void UtilsTest::SetUpTestSuite() {
  // Until the game's registration calls it, the utility types are added here.
  RegisterAllTypes(TypeRegistry::Get());
  RegisterUtilsTypes(TypeRegistry::Get());
}

void UtilsTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = fmt::format("{}-{}-{}", info->test_suite_name(), info->name(), getpid());
  // Parameterised tests have slashes in their names, which would otherwise create nested folders.
  // The process id keeps test processes that run side by side apart.
  std::replace(name.begin(), name.end(), '/', '_');
  dir = (fs::path(HURTLE_TEST_BINARY_DIR) / "work" / name).string();
  fs::remove_all(dir);
  assetsDir = dir + "/assets";
  fs::create_directories(assetsDir + "/Resources");
  fs::create_directories(assetsDir + "/sprites");
  Paths::SetAssetsDir(assetsDir);
  Paths::SetDataRoot(dir + "/data");
  Resources::ClearCache();
  PhysicsSettings::SetProject(PhysicsSettings{});
  // The sink captures `this`, so it must be removed before the fixture dies. Debug chatter below
  // Info is left out, which lets tests compare the whole list.
  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    if (level >= LogLevel::Info) logLines.emplace_back(text);
  });
  store = SettingsStore::OpenInMemory();
  SettingsStore::SetCurrent(store.get());
}

void UtilsTest::TearDown() {
  // The current store is a plain pointer to `store`, so it is cleared before that member is
  // destroyed.
  SettingsStore::SetCurrent(nullptr);
  Log::RemoveSink(sink_);
  Paths::SetDataRoot("");
  fs::remove_all(dir);
}

SceneObject* UtilsTest::Spawn(Scene& scene, std::string_view json) {
  std::string error;
  auto t = Template::FromText(json, "test template", error);
  if (!t) throw std::runtime_error(error);
  return t->Instantiate(scene);
}

std::shared_ptr<const Sprite> UtilsTest::LoadPicture(const std::string& path) {
  // Pictures are cached by name for the run, so every copy gets a name of its own.
  const std::string name = fmt::format("{}-{}", fs::path(dir).filename().string(), ++pictures_);
  fs::copy_file(path, assetsDir + "/sprites/" + name + ".png");
  // Pictures load from the assets folder in use; a test may have pointed it at the game's own.
  const std::string assetsInUse = Paths::AssetsDir();
  Paths::SetAssetsDir(assetsDir);
  std::string error;
  auto sprite = Sprite::Load(name, error);
  // Restored before the failure check, so a throw does not leave the wrong folder set.
  Paths::SetAssetsDir(assetsInUse);
  if (!sprite) throw std::runtime_error(path + ": " + error);
  return sprite;
}

std::string UtilsTest::Logged(std::string_view part) const {
  auto it = std::find_if(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  return it == logLines.end() ? std::string() : *it;
}
