// The statistic window: the x2 offer and its buttons, closing into the next push, the air time.
#include <fmt/format.h>

#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Items/ActionZone.h"
#include "Scripts/Items/Kicker.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/Sounds/AudioManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

class StatisticMenuTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    PlaceSubject(0, 0, 0);
    HoldAndRelease(0.1);
    Frames(10);
  }
  StatisticMenu& menu() const { return *Find("Canvases/StatisticMenu").GetComponent<StatisticMenu>(); }
  SceneObject& close() const { return Find("Canvases/StatisticMenu/Panel/CloseButton"); }
  SceneObject& x2() const { return Find("Canvases/StatisticMenu/Panel/X2Button"); }
  // The end of the push as the pusher reports it; the window opens a frame later.
  void Rest() {
    SubjectPusher::OnZeroRagdollSpeed.Invoke();
    Frame();
    ASSERT_TRUE(Active("Canvases/StatisticMenu"));
  }
};

TEST_F(StatisticMenuTest, TheX2OfferMovesTheCloseButtonAsideOnlyWithAdvertisementsOn) {
  const Vec3 designed = close().transform().localPosition();
  const Color designedColour = close().GetComponent<Image>()->color;
  struct Case {
    const char* name;
    bool ads, ready;
    bool x2Shown;
    float closeShift;
    Color closeColour;
  };
  const Case cases[] = {
      {"ads off, offer due", false, true, false, 0, designedColour},
      {"ads on, offer due", true, true, true, -220, gm().htmlColorRedButtonStandart},
      {"ads on, no offer", true, false, false, 0, gm().htmlColorGreenButtonStandart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm()._enabledAds = c.ads;
    Rest();
    gm().isRewardedAdsX2ButtonReady = c.ready;  // what this push's count decided
    menu().object().SetActive(false);
    menu().object().SetActive(true);
    EXPECT_EQ(x2().activeSelf(), c.x2Shown);
    EXPECT_FLOAT_EQ(close().transform().localPosition().x, designed.x + c.closeShift);
    EXPECT_EQ(close().GetComponent<Image>()->color, c.closeColour);
    menu().RearrangeButtons(false);
    close().GetComponent<Image>()->color = designedColour;
    menu().object().SetActive(false);
  }
}

TEST_F(StatisticMenuTest, ClosingBringsBackTheControlsAndTheNextSubject) {
  SceneObject* launched = gm().subject.get();
  Rest();
  gm().audioManager->Play("punch_01");
  gm().audioManager->Play("engine_loop_01");
  menu().OnCloseButton();
  EXPECT_FALSE(Find("Canvases/StatisticMenu").activeSelf());
  EXPECT_TRUE(SourceOf(AudioManager::MainTheme).isPlaying());
  EXPECT_FALSE(SourceOf("punch_01").isPlaying());
  EXPECT_FALSE(SourceOf("engine_loop_01").isPlaying());
  EXPECT_TRUE(Active("Canvases/BottomControls"));
  EXPECT_NE(gm().subject.get(), launched);  // the fire button's restart placed a fresh one
  EXPECT_FALSE(gm()._isPushed);
  scene().ForEachComponent([&](Component& c) {
    if (auto* rb = dynamic_cast<RigidBody*>(&c); rb && rb->object().activeInHierarchy()) {
      EXPECT_TRUE(rb->simulated()) << rb->object().Path();
    }
  });
  Frames(2);
  EXPECT_TRUE(Active("Canvases/Fire"));
}

// "Again" destroys the old subject at the end of the frame, after the window has let every body
// move again: the old figure must be out of play at once. Here it lies at rest on a kicker trap
// when the window closes; the trap must not fire at it, nor be spent for the next push.
TEST_F(StatisticMenuTest, TheOldFigureNeverTouchesTheLevelAfterAgain) {
  SceneObject* old = gm().subject.get();
  SceneObject& pelvis = *old->Find("Ragdoll/LowerTorso");
  const Vec3 start = pelvis.transform().position();
  for (int i = 0; i < 600 && std::abs(pelvis.transform().position().x - start.x) < 5; ++i) Frame();
  ASSERT_GT(std::abs(pelvis.transform().position().x - start.x), 5) << "the figure must lie away from the start point";
  Rest();
  SceneObject& trap = *Spawn(R"({"name": "Trap", "children": [{"template": "Items/KickerTrap", "name": "KickerTrap"}]})",
                             pelvis.transform().position() - Vec3{0, 0.5f, 0})
                           .child(0);
  auto* zone = trap.GetComponent<ActionZone>();
  auto* kicker = trap.GetComponent<Kicker>();
  ASSERT_TRUE(zone && kicker);
  Frames(2);
  menu().OnCloseButton();
  ASSERT_NE(gm().subject.get(), old);
  // A long frame: its physics steps run before the old subject is gone at the frame's end.
  Frame(0.05);
  Frames(60);
  EXPECT_EQ(zone->_currentEntersAmount, 0);
  EXPECT_EQ(kicker->_currentKicksAmount, 0);
  EXPECT_TRUE(kicker->_canKick);
}

TEST_F(StatisticMenuTest, TheX2ButtonAsksForTheVideoAndClosesAtOnce) {
  gm()._enabledAds = true;
  Rest();
  std::vector<std::pair<bool, std::string>> asked;
  auto id = StatisticMenu::OnAgreeToShowRewardedX2.Add([&](bool agree, std::string where) { asked.emplace_back(agree, where); });
  const int coins = gm().GetPlayerCoins();
  menu().OnRewardedAdsX2ButtonClick();
  StatisticMenu::OnAgreeToShowRewardedX2.Remove(id);
  EXPECT_EQ(asked, (std::vector<std::pair<bool, std::string>>{{true, "x2"}}));
  EXPECT_EQ(gm().locationIdRewarded, "x2");
  EXPECT_FALSE(Find("Canvases/StatisticMenu").activeSelf());
  EXPECT_FALSE(x2().activeSelf());
  EXPECT_EQ(gm().GetPlayerCoins(), coins);  // the video pays when it completes, not here
}

TEST_F(StatisticMenuTest, OnlyACompletedGiftVideoReconsidersTheOffer) {
  gm()._enabledAds = true;
  Rest();
  ASSERT_FALSE(x2().activeSelf());
  gm().isRewardedAdsX2ButtonReady = true;
  menu().AfterRewarded("x2");
  menu().AfterRewarded("menu");
  EXPECT_FALSE(x2().activeSelf());
  menu().AfterRewarded("sequenced");
  EXPECT_TRUE(x2().activeSelf());
}

TEST_F(StatisticMenuTest, TheAirTimeIsWrittenWithoutFixedDecimals) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c : {Case{2.5f, "2.5"}, Case{1.23f, "1.23"}, Case{3, "3"}, Case{0, "0"}, Case{12.07f, "12.07"}})
    EXPECT_EQ(StatisticMenu::FormatSeconds(c.seconds), c.text);
}

TEST_F(StatisticMenuTest, TheReplayButtonShowsOnlyWhereAPushCanBeWatchedAgain) {
  const std::string replay = "Canvases/StatisticMenu/Panel/ReplayButton";
  Rest();
  EXPECT_FALSE(Active(replay));  // nobody keeps a recording here
  menu().OnCloseButton();
  Frames(2);

  int asked = 0;
  const CallbackId listener = StatisticMenu::OnWatchAgain.Add([&asked] { ++asked; });
  PlaceSubject(0, 0, 0);
  HoldAndRelease(0.1);
  Frames(10);
  Rest();
  EXPECT_TRUE(Active(replay));
  menu().OnReplayButton();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(Active("Canvases/StatisticMenu"));  // the results stay behind the replay
  StatisticMenu::OnWatchAgain.Remove(listener);
}

}  // namespace
