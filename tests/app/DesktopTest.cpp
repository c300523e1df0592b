// What a desktop player has besides the mouse, played through the driver on the real scene: the
// controller on the fire button, the joystick and the vehicle buttons; R for "Again"; the pause
// while the window is in the background; and the settings in the pause window, kept in their own
// store in the config folder.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/Controls/JoystickCanvas.h"
#include "Scripts/Controls/VehicleBackButton.h"
#include "Scripts/Controls/VehicleCanvas.h"
#include "Scripts/Controls/VehicleForwardButton.h"
#include "Scripts/Controls/VehicleTurnLeftButton.h"
#include "Scripts/Controls/VehicleTurnRightButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/Preferences.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Sounds/AudioManager.h"
#include "app/GameHost.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/store/SettingsStore.h"
#include "tests/app/DriverFixture.h"

using nlohmann::json;
using namespace hurtle;

namespace {

const std::string kStatistic = "Canvases/StatisticMenu";
const std::string kPause = "Canvases/PauseMenu";
const std::string kSettings = "Canvases/PauseMenu/Dialog/Settings/";

class DesktopTest : public DriverFixture {
 protected:
  GameManager& gm() { return *session->host().game(); }
  bool Active(const std::string& path) {
    SceneObject* o = session->host().scene().Find(path);
    return o && o->activeInHierarchy();
  }
  float TimeScale() { return session->host().scene().time().timeScale(); }
  int Pushes() { return session->host().store().GetInt(ProgressKeys::AllPushingAmount); }
  // A push launched with the space bar, on to its statistic window.
  void PushToTheStatisticWindow() {
    Ok("key down Space");
    Ok("frames 12");
    Ok("key up Space");
    ASSERT_EQ(Ok("wait active " + kStatistic + " 30")["timedOut"], false);
  }
  // The subject `vehicle` (pose 0) on level 0, with its controls shown.
  void Ride(int vehicle) {
    std::string error;
    ASSERT_TRUE(session->Choose(0, vehicle, 0, false, error)) << error;
    Ok("frames 20");  // past the joystick's grace time
  }
  AudioSource& SourceOf(const std::string& sound) {
    for (const Sound& s : gm().audioManager->sounds)
      if (s.name == sound) return *s.source.get();
    ADD_FAILURE() << "no sound " << sound;
    return *gm().audioManager->sounds.front().source.get();
  }
};

TEST_F(DesktopTest, TheRKeyAndTheControllerDoWhatAgainDoes) {
  for (const char* press : {"key down R", "controller button 0 a down", "controller button 0 y down"}) {
    SCOPED_TRACE(press);
    Start();
    Ok("controller add 0");
    PushToTheStatisticWindow();
    const SceneObject* before = gm().subject.get();
    Ok(press);
    Ok("frames 3");  // the controls come back a frame after the fresh figure
    EXPECT_FALSE(Active(kStatistic));
    EXPECT_TRUE(Active("Canvases/Fire"));
    EXPECT_TRUE(Active("Canvases/BottomControls"));
    EXPECT_NE(gm().subject.get(), before);  // a fresh figure, as "Again" places
    EXPECT_EQ(Ok("text Canvases/Fire/FireButton/Caption")["text"], "Start");
  }
}

TEST_F(DesktopTest, AgainKeysWaitWhileAWindowAboveHasStoppedTimeOrNoResultsAreShown) {
  Ok("key down R");  // no statistic window: nothing to close, nothing launched
  Ok("frames 2");
  Ok("key up R");
  EXPECT_TRUE(Active("Canvases/Fire"));
  EXPECT_EQ(Pushes(), 0);
  PushToTheStatisticWindow();
  Ok("click Canvases/TopControls/PauseButton");
  Ok("key down R");
  Ok("frames 2");
  EXPECT_TRUE(Active(kStatistic));
}

TEST_F(DesktopTest, AControllerHoldsAndLetsGoOfTheFireButton) {
  struct Case {
    const char* hold;
    const char* letGo;
  };
  for (const Case& c : {Case{"controller button 0 a down", "controller button 0 a up"},
                        Case{"controller axis 0 righttrigger 0.9", "controller axis 0 righttrigger 0.2"}}) {
    SCOPED_TRACE(c.hold);
    Start();
    const int before = Pushes();  // the data directory carries over from case to case
    Ok("controller add 0");
    Ok(c.hold);
    Ok("frames 10");
    EXPECT_EQ(Pushes(), before);  // still charging
    Ok(c.letGo);
    Ok("frames 1");
    EXPECT_EQ(Pushes(), before + 1);
    EXPECT_TRUE(gm()._isPushed);
  }
}

TEST_F(DesktopTest, AControllerButtonStillHeldWhenTheFireButtonReappearsIsNoPress) {
  Ok("controller add 0");
  PushToTheStatisticWindow();
  Ok("controller button 0 a down");  // "Again" with A ...
  Ok("frames 10");
  ASSERT_TRUE(Active("Canvases/Fire"));
  Ok("controller button 0 a up");  // ... and letting go of it launches nothing
  Ok("frames 2");
  EXPECT_EQ(Pushes(), 1);
  EXPECT_FALSE(gm()._isPushed);
}

TEST_F(DesktopTest, TheLeftStickSteersTheJoystickAsAFingerOnItsCircleWould) {
  Ride(3);
  auto* joystick = gm()._canvasJoystick->GetComponentInChildren<JoystickCanvas>(true);
  ASSERT_TRUE(joystick && joystick->isActiveAndEnabled());
  bool touched = false;
  joystick->OnJoystickMove.Add([&](Vec2, bool t) { touched = t; });
  Ok("controller add 5");
  struct Case {
    float x, y;      // as SDL reports the stick: y down
    Vec2 expected;   // the steering vector: y up, squared deflection
    bool touched;
  };
  // Half way out past the dead zone of 0.15 is a quarter of the strength, as with a finger.
  const float half = 0.15f + 0.85f * 0.5f;
  for (const Case& c : {Case{1, 0, {1, 0}, true}, Case{0, -1, {0, 1}, true}, Case{half, 0, {0.25f, 0}, true},
                        Case{0.1f, 0.1f, {0, 0}, false}, Case{0, 0, {0, 0}, false}}) {
    SCOPED_TRACE(fmt::format("stick {} {}", c.x, c.y));
    Ok(fmt::format("controller axis 5 leftx {}", c.x));
    Ok(fmt::format("controller axis 5 lefty {}", c.y));
    Ok("frames 1");
    EXPECT_NEAR(joystick->direction.x, c.expected.x, 1e-3);
    EXPECT_NEAR(joystick->direction.y, c.expected.y, 1e-3);
    EXPECT_EQ(touched, c.touched);
  }
}

TEST_F(DesktopTest, TheDPadAndTheStickHoldTheVehicleButtonsAsTheArrowKeysDo) {
  Ride(2);
  auto* canvas = gm()._canvasVehicleButtons->GetComponentInChildren<VehicleCanvas>(true);
  ASSERT_TRUE(canvas && canvas->isActiveAndEnabled());
  std::vector<std::string> reports;
  auto note = [&](const char* name) { return [&reports, name](bool pressed) { reports.push_back(fmt::format("{} {}", name, pressed)); }; };
  canvas->vehicleForwardButton->OnForwardButtonPressed.Add(note("forward"));
  canvas->vehicleBackButton->OnBackButtonPressed.Add(note("back"));
  canvas->vehicleTurnLeftButton->OnTurnLeftButtonPressed.Add(note("left"));
  canvas->vehicleTurnRightButton->OnTurnRightButtonPressed.Add(note("right"));
  Ok("controller add 1");
  struct Case {
    std::vector<std::string> commands;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{"controller button 1 dpright down", "frames 1", "controller button 1 dpright up", "frames 1"},
       {"forward true", "forward false"}},
      {{"controller button 1 dpleft down", "frames 1", "controller button 1 dpleft up", "frames 1"},
       {"back true", "back false"}},
      {{"controller axis 1 lefty -0.8", "frames 1", "controller axis 1 lefty 0.8", "frames 1",
        "controller axis 1 lefty 0.3", "frames 1"},
       {"left true", "left false", "right true", "right false"}},
      // The key and the stick on one button make one press, let go when the last of them is.
      {{"key down Right", "frames 1", "controller axis 1 leftx 1", "frames 1", "key up Right", "frames 1",
        "controller axis 1 leftx 0", "frames 1"},
       {"forward true", "forward false"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands.front());
    reports.clear();
    for (const std::string& line : c.commands) Ok(line);
    EXPECT_EQ(reports, c.expected);
  }
}

TEST_F(DesktopTest, LosingTheFocusPausesUntilItComesBackUnlessThePlayerPausedFirst) {
  Ok("frames 2");
  ASSERT_NE(TimeScale(), 0.f);
  Ok("focus lost");
  Ok("frames 1");
  EXPECT_TRUE(Active(kPause));
  EXPECT_EQ(TimeScale(), 0.f);
  EXPECT_FALSE(Active("Canvases/TopControls/PauseButton"));
  Ok("focus gained");
  Ok("frames 1");
  EXPECT_FALSE(Active(kPause));
  EXPECT_EQ(TimeScale(), 1.f);
  EXPECT_TRUE(Active("Canvases/TopControls/PauseButton"));

  // Paused by the player: the pause window stays when the window comes back.
  Ok("click Canvases/TopControls/PauseButton");
  Ok("focus lost");
  Ok("frames 1");
  Ok("focus gained");
  Ok("frames 1");
  EXPECT_TRUE(Active(kPause));
  EXPECT_EQ(TimeScale(), 0.f);
  Ok("click " + kPause + "/Dialog/Resume");

  // Switched off in the settings: the game runs on in the background.
  Ok("click Canvases/TopControls/PauseButton");
  Ok("click " + kSettings + "BackgroundPause/Toggle");
  EXPECT_FALSE(Preferences::pauseInBackground());
  Ok("click " + kPause + "/Dialog/Resume");
  Ok("focus lost");
  Ok("frames 1");
  EXPECT_FALSE(Active(kPause));
  EXPECT_EQ(TimeScale(), 1.f);
}

TEST_F(DesktopTest, VolumesScaleMusicAndEffectsApartUnderTheSoundSwitch) {
  Ok("frames 1");
  AudioSource& theme = SourceOf(AudioManager::MainTheme);
  AudioSource& punch = SourceOf("punch_01");
  AudioSource& charge = SourceOf("charge_loop_01");
  const float themeVolume = theme.volume(), punchVolume = punch.volume();
  Ok("click Canvases/TopControls/PauseButton");
  for (int i = 0; i < 3; ++i) Ok("click " + kSettings + "Music/Minus");
  Ok("click " + kSettings + "Effects/Minus");
  Ok("click " + kSettings + "Effects/Plus");
  Ok("click " + kSettings + "Effects/Plus");  // already full: stays at 100
  EXPECT_EQ(Ok("text " + kSettings + "Music/Value")["text"], "70%");
  EXPECT_EQ(Ok("text " + kSettings + "Effects/Value")["text"], "100%");
  EXPECT_FLOAT_EQ(theme.mixVolume(), 0.7f);
  EXPECT_FLOAT_EQ(punch.mixVolume(), 1.f);
  EXPECT_FLOAT_EQ(charge.mixVolume(), 1.f);
  Ok("click " + kSettings + "Effects/Minus");
  EXPECT_FLOAT_EQ(charge.mixVolume(), 0.9f) << "the charge hum is an effect like the others";
  Ok("click " + kSettings + "Effects/Plus");
  // The game's own volumes are left to the game (fades, engine sounds).
  EXPECT_FLOAT_EQ(theme.volume(), themeVolume);
  EXPECT_FLOAT_EQ(punch.volume(), punchVolume);
  for (int i = 0; i < 12; ++i) Ok("click " + kSettings + "Music/Minus");
  EXPECT_EQ(Ok("text " + kSettings + "Music/Value")["text"], "0%");
  EXPECT_FLOAT_EQ(theme.mixVolume(), 0.f);
  // The sound switch stays the master and keeps its stored meaning.
  Ok("click " + kPause + "/Dialog/Sound/Toggle");
  EXPECT_EQ(session->host().store().GetInt(ProgressKeys::AllSoundEnabled), 1);
  EXPECT_EQ(AudioListener::volume(), 0.f);
  EXPECT_FLOAT_EQ(punch.mixVolume(), 1.f);
}

TEST_F(DesktopTest, SettingsAreKeptInTheConfigFolderApartFromTheProgress) {
  Ok("click Canvases/TopControls/PauseButton");
  Ok("click " + kSettings + "Music/Minus");
  Ok("click " + kSettings + "Fullscreen/Toggle");
  EXPECT_TRUE(Preferences::fullscreen());
  EXPECT_TRUE(Camera::Main(session->host().scene())->GetComponent<CameraShake>()->enabled());
  Ok("click " + kSettings + "Shake/Toggle");
  EXPECT_FALSE(Preferences::screenShake());
  EXPECT_FALSE(Camera::Main(session->host().scene())->GetComponent<CameraShake>()->enabled());
  EXPECT_TRUE(std::filesystem::exists(GameHost::PreferencesPath()));
  EXPECT_EQ(GameHost::PreferencesPath().rfind(Paths::ConfigDir(), 0), 0u);
  for (const auto& e : session->host().store().Dump())
    EXPECT_TRUE(e.key != Preferences::kMusicVolume && e.key != Preferences::kFullscreen &&
                e.key != Preferences::kScreenShake)
        << e.key;

  Start();  // the next run on the same folders
  AudioSource& theme = SourceOf(AudioManager::MainTheme);
  EXPECT_FLOAT_EQ(theme.mixVolume(), 0.9f);
  Ok("click Canvases/TopControls/PauseButton");
  EXPECT_EQ(Ok("text " + kSettings + "Music/Value")["text"], "90%");
  EXPECT_EQ(Ok("get " + kSettings + "Fullscreen/Toggle Toggle.isOn")["value"], true);
  EXPECT_EQ(Ok("get " + kSettings + "BackgroundPause/Toggle Toggle.isOn")["value"], true);  // on by default
  EXPECT_EQ(Ok("get " + kSettings + "Shake/Toggle Toggle.isOn")["value"], false);
  EXPECT_FALSE(Camera::Main(session->host().scene())->GetComponent<CameraShake>()->enabled());
}

TEST_F(DesktopTest, ControllerAndFocusCommandsSayWhatIsWrong) {
  EXPECT_EQ(Error("controller button 0 a down"), "controller 0 is not connected");
  Ok("controller add 0");
  EXPECT_EQ(Error("controller add 0"), "controller 0 is already connected");
  EXPECT_NE(Error("controller button 0 z down").find("unknown controller button \"z\""), std::string::npos);
  EXPECT_NE(Error("controller axis 0 leftx 2").find("VALUE must be a number from -1 to 1"), std::string::npos);
  EXPECT_EQ(Error("controller remove 3"), "controller 3 is not connected");
  EXPECT_EQ(Ok("controller remove 0")["controllers"], 0);
  EXPECT_EQ(Error("focus away"), "usage: focus lost|gained");
  EXPECT_EQ(Ok("focus lost")["focused"], false);
}

}  // namespace
