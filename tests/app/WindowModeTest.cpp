// The real window (under the virtual display the wrapper script starts): it opens in the stored
// window mode, follows the settings panel's switch, and F11 flips the stored mode with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Scripts/Menu/Preferences.h"
#include "app/GameHost.h"
#include "app/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"

using namespace hurtle;

namespace {

// No test may reach a sound card or server.
const bool kNoSoundDevices = [] { return setenv("ALSOFT_DRIVERS", "hurtle-no-such-driver", 1) == 0; }();

class WindowModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kNoSoundDevices);
    std::string error;
    scratch = std::make_unique<ScratchDir>(error);
    ASSERT_FALSE(scratch->path().empty()) << error;
    Paths::SetDataRoot(scratch->path());
    Log::SetStderr(false);
  }
  void TearDown() override {
    host.reset();
    Paths::SetDataRoot({});
  }
  void Open(std::optional<bool> fullscreen = std::nullopt) {
    host.reset();
    HostOptions o;
    o.window = true;
    o.scriptedServices = true;
    o.fullscreen = fullscreen;
    std::string error;
    host = GameHost::Create(o, error);
    ASSERT_TRUE(host) << error;
  }
  void PressF11() {
    host->input().InjectKey(Input::ScancodeFromName("F11"), true);
    host->PumpEvents();
    host->RunFrame(1.0 / 60);
    host->input().InjectKey(Input::ScancodeFromName("F11"), false);
    host->Frame(1.0 / 60);
  }

  std::unique_ptr<ScratchDir> scratch;
  std::unique_ptr<GameHost> host;
};

TEST_F(WindowModeTest, TheWindowFollowsTheStoredModeThePanelAndF11) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(host->window()->fullscreen());  // windowed unless asked
  Preferences::SetFullscreen(true);             // the settings panel's switch
  EXPECT_TRUE(host->window()->fullscreen());
  PressF11();
  EXPECT_FALSE(host->window()->fullscreen());
  EXPECT_FALSE(Preferences::fullscreen());
  PressF11();
  EXPECT_TRUE(Preferences::fullscreen());

  ASSERT_NO_FATAL_FAILURE(Open());  // the next start remembers
  EXPECT_TRUE(host->window()->fullscreen());
  ASSERT_NO_FATAL_FAILURE(Open(false));  // --windowed wins and is remembered too
  EXPECT_FALSE(host->window()->fullscreen());
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_FALSE(host->window()->fullscreen());
}

}  // namespace
