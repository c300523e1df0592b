/*
 * Sends the same key presses to a scene with the developer tools twice, as a player run and as a
 * developer run, and expects the overlay and the screenshot only in the second. The mode and the
 * pictures folder, an environment variable, outlive a single scene, so the fixture resets both
 * after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Scripts/Menu/DeveloperMode.h"
#include "Scripts/Utils/DeveloperTools.h"
#include "Scripts/Utils/FPSOverlay.h"
#include "Scripts/Utils/ScreenShotMaker.h"
#include "platform/input/Input.h"
#include "tests/ui/UiFixture.h"
#include "tests/utils/UtilsFixture.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {

class DeveloperToolsTest : public UtilsTest {
 protected:
  void TearDown() override {
    DeveloperMode::Set(false);
    unsetenv("XDG_PICTURES_DIR");
    UtilsTest::TearDown();
  }
  static void Press(test::UiHarness& h, const char* key) {
    const int code = Input::ScancodeFromName(key);
    // Down and up get a frame each, so a second call for the same key counts as a new press and
    // not as one held down.
    h.input->InjectKey(code, true);
    h.Frame();
    h.input->InjectKey(code, false);
    h.Frame();
  }
};

TEST_F(DeveloperToolsTest, KeysWorkOnlyInADeveloperRun) {
  const std::string pictures = dir + "/pictures";
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  for (bool developer : {false, true}) {
    SCOPED_TRACE(developer ? "developer run" : "player run");
    // Clears what an earlier pass or run left, so a picture found below was taken in this pass.
    fs::remove_all(pictures);
    DeveloperMode::Set(developer);
    test::UiHarness h(640, 360);
    Spawn(h.scene, R"({"name": "Crate", "components": [{"type": "SpriteRenderer", "size": [2, 2]}]})");
    SceneObject* tools = Spawn(h.scene, R"({"name": "DeveloperTools", "components": [
        {"type": "Canvas", "sortingOrder": 1000}, {"type": "FPSOverlay"},
        {"type": "DeveloperTools", "overlayKey": "F3", "screenShotKey": "F12"}]})");
    auto* overlay = tools->GetComponent<FPSOverlay>();
    auto* keys = tools->GetComponent<DeveloperTools>();
    h.Frame();
    EXPECT_EQ(overlay->enabled(), developer);

    Press(h, "F3");
    EXPECT_FALSE(overlay->enabled());
    Press(h, "F3");
    // Two presses bring a developer's overlay back on, while a player's stays off throughout.
    EXPECT_EQ(overlay->enabled(), developer);

    Press(h, "F12");
    const ScreenShotMaker* shot = keys->lastScreenShot.get();
    EXPECT_EQ(shot != nullptr, developer);
    EXPECT_EQ(fs::exists(pictures + "/ScreenShotTaken.png"), developer);
    if (shot) {
      EXPECT_TRUE(shot->saved);
    }
  }
}

}  // namespace
