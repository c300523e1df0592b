// The audio manager of the game scene: sounds by name, one source each, on the headless back end
// whose play positions move exactly with the frames.
#include <fmt/format.h>

#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

class AudioManagerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    Frame();
  }
  AudioManager& audio() const { return *gm().audioManager; }
};

TEST_F(AudioManagerTest, EveryNamedSoundOfTheGameIsInTheList) {
  for (const char* name : {"electro_rock", "punch_01", "fracture_01", "jump_01", "coin_01", "buy_01", "teleport_01",
                           "electric_01", "wood_hit_01", "metal_hit_01", "vehicle_break_01"}) {
    AudioSource& source = SourceOf(name);
    ASSERT_TRUE(source.clip()) << name;
  }
  EXPECT_TRUE(SourceOf("electro_rock").loop());
  EXPECT_TRUE(audio().CheckIsPlaying("electro_rock"));  // the theme runs from the start
}

TEST_F(AudioManagerTest, PlayRestartsAPlayingSoundWhilePlaySingleLetsItRun) {
  AudioSource& theme = SourceOf("electro_rock");
  Frames(30);
  const double position = theme.time();
  ASSERT_GT(position, 0.4);
  audio().PlaySingle("electro_rock");
  audio().PlaySingle("electro_rock", 2.5f);
  audio().PlaySingle("electro_rock", 2.5f, 0.1f);
  EXPECT_EQ(theme.time(), position);
  EXPECT_FLOAT_EQ(theme.pitch(), 1);
  audio().Play("electro_rock");
  EXPECT_EQ(theme.time(), 0);
  EXPECT_TRUE(theme.isPlaying());

  // A stopped sound starts with PlaySingle, taking its pitch.
  audio().Stop("coin_01");
  audio().PlaySingle("coin_01", 1.5f);
  EXPECT_TRUE(audio().CheckIsPlaying("coin_01"));
  EXPECT_FLOAT_EQ(SourceOf("coin_01").pitch(), 1.5f);
  // A pitch stays for a later plain Play.
  audio().Play("coin_01");
  EXPECT_FLOAT_EQ(SourceOf("coin_01").pitch(), 1.5f);
}

TEST_F(AudioManagerTest, AVolumePercentIsLimitedAndScalesTheSoundsOwnVolume) {
  struct Case {
    float percent, volume;
  };
  // coin_01 is listed at volume 0.9
  for (const Case c : {Case{1.5f, 0.9f}, Case{1, 0.9f}, Case{0.5f, 0.45f}, Case{0, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(fmt::format("{} percent", c.percent));
    audio().Play("coin_01", 0.8f, c.percent);
    EXPECT_NEAR(SourceOf("coin_01").volume(), c.volume, 1e-6);
    EXPECT_FLOAT_EQ(SourceOf("coin_01").pitch(), 0.8f);
    EXPECT_TRUE(audio().CheckIsPlaying("coin_01"));
  }
  audio().PlayPitchVolume("coin_01", 1.2f, 0.3f);  // a plain volume, not a share of the listed one
  EXPECT_NEAR(SourceOf("coin_01").volume(), 0.3f, 1e-6);
}

TEST_F(AudioManagerTest, UnknownNamesAreIgnored) {
  for (const char* name : {"no_such_sound", "Punch_01", ""}) {
    audio().Play(name);
    audio().Play(name, 1.2f, 0.5f);
    audio().PlaySingle(name);
    audio().FadeOut(name, 0.5f);
    audio().Stop(name);
    EXPECT_FALSE(audio().CheckIsPlaying(name)) << name;
  }
  EXPECT_FALSE(audio().CheckIsPlaying("punch_01"));
}

TEST_F(AudioManagerTest, StoppingAllButTheThemeKeepsTheMusicOnly) {
  audio().Play("engine_loop_01");
  audio().Play("punch_01");
  audio().StopAllExceptMainTheme();
  EXPECT_TRUE(audio().CheckIsPlaying("electro_rock"));
  EXPECT_FALSE(audio().CheckIsPlaying("engine_loop_01"));
  EXPECT_FALSE(audio().CheckIsPlaying("punch_01"));
  audio().StopAll();
  EXPECT_FALSE(audio().CheckIsPlaying("electro_rock"));
}

TEST_F(AudioManagerTest, FadesEndExactlyOnTheirValueInTheirTime) {
  AudioSource& engine = SourceOf("engine_loop_01");
  audio().Play("engine_loop_01");
  // Frames of 0.1 s at time scale 1. A fade's first step is taken at once and counts the frame
  // time of the frame it starts in; the 0.25 s fade is overshot by the frames.
  struct Case {
    const char* name;
    bool in;
    float from, duration;
    std::vector<float> volumes;  // at once, then after each frame
  };
  const Case cases[] = {
      {"out", false, 0.6f, 0.3f, {0.4f, 0.2f, 0, 0}},
      {"in", true, 0.5f, 0.25f, {0.2f, 0.4f, 0.5f, 0.5f}},  // back to the volume it had
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.SetVolume(c.from);
    Frame(0.1);
    if (c.in) audio().FadeIn("engine_loop_01", c.duration);
    else audio().FadeOut("engine_loop_01", c.duration);
    for (std::size_t i = 0; i < c.volumes.size(); ++i) {
      if (i > 0) Frame(0.1);
      if (c.volumes[i] == c.volumes.back()) EXPECT_EQ(engine.volume(), c.volumes[i]) << "step " << i;  // exactly
      else EXPECT_NEAR(engine.volume(), c.volumes[i], 1e-6) << "step " << i;
    }
  }
  EXPECT_TRUE(engine.isPlaying());  // a fade does not stop the sound

  // No duration, no fade.
  audio().FadeOut("engine_loop_01", 0);
  Frame(0.1);
  EXPECT_EQ(engine.volume(), 0.5f);
}

}  // namespace
