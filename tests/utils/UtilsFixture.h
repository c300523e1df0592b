#pragma once
// Each test gets its own folder (assets, pictures, the home folder) and an in-memory settings
// store, and hears the log. Objects come from small JSON templates, so the designer field names
// are checked too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace hurtle {
class Scene;
class SceneObject;
class Sprite;
}  // namespace hurtle

class UtilsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  /// A copy of the JSON template at the scene root; throws with the load error.
  static hurtle::SceneObject* Spawn(hurtle::Scene& scene, std::string_view json);
  /// Reads a PNG back through the game's own picture loader (SDL_image); throws when it cannot.
  std::shared_ptr<const hurtle::Sprite> LoadPicture(const std::string& path);
  /// The first log line containing `part`, or empty.
  std::string Logged(std::string_view part) const;

  std::string dir;        // removed after the test
  std::string assetsDir;  // dir/assets, with Resources/ and sprites/
  std::vector<std::string> logLines;
  std::unique_ptr<hurtle::SettingsStore> store;

 private:
  int sink_ = -1;
  int pictures_ = 0;
};
