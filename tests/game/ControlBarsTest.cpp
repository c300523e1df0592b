// The top and bottom bars: next pose, the purchase markers, pause, and the rewarded-offer button.
#include <fmt/format.h>

#include "Scripts/Controls/BottomControls.h"
#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/ProgressKeys.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// The accessors look the bars up through gm() on each call, so they can be used only after
// StartGame has run in SetUp.
class ControlBarsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
  }
  BottomControls& bottom() const { return *gm()._bottomControls; }
  TopControls& top() const { return *gm()._topControls; }
};

TEST_F(ControlBarsTest, NextPoseWrapsAroundAndPlacesTheNewPoseAtOnce) {
  struct Case {
    int vehicle, pose;
    int next;
    bool replaced;
  };
  // Vehicle 0 steps from pose 0 back to 0, so its subject is kept. Vehicle 1 goes 0 to 1, then
  // wraps from 1 to 0, and each step builds a new subject.
  const Case cases[] = {{0, 0, 0, false}, {1, 0, 1, true}, {1, 1, 0, true}};
  std::vector<std::string> clicks;
  // The event is static and the handler holds a reference to the local list, so it has to be
  // removed before the test returns.
  auto id = BottomControls::OnPoseClicked.Add([&](std::string direction) { clicks.push_back(direction); });
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("vehicle {} pose {}", c.vehicle, c.pose));
    PlaceSubject(0, c.vehicle, c.pose);
    SceneObject* before = gm().subject.get();
    clicks.clear();
    // A value no case expects: even where the pose stays 0, the later check passes only if the
    // button really writes the store.
    store().SetInt(ProgressKeys::PlayerCurrentPose, 99);
    bottom().OnNextPoseButton();
    EXPECT_EQ(gm().currentPoseIndex, c.next);
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCurrentPose), c.next);
    // The old pointer is only compared, not followed, as its object may be gone. No frame has run
    // since the click, so the swap must be immediate.
    EXPECT_EQ(gm().subject.get() != before, c.replaced);
    EXPECT_EQ(gm().selectedSubject, gm().currentListOfPoses[c.next]);
    EXPECT_EQ(clicks, std::vector<std::string>{"right"});
    Frame();
  }
  BottomControls::OnPoseClicked.Remove(id);
}

TEST_F(ControlBarsTest, ThePurchaseMarkersFollowTheCoinsWhileTheBarIsShown) {
  PlaceSubject(0, 0, 0);
  SceneObject& vehicleMarker = Find("Canvases/BottomControls/VehicleButton/Available");
  SceneObject& levelMarker = Find("Canvases/BottomControls/LevelButton/Available");
  ASSERT_TRUE(Active("Canvases/BottomControls"));
  EXPECT_FALSE(vehicleMarker.activeSelf());
  EXPECT_FALSE(levelMarker.activeSelf());

  gm().AddPlayerCoins(100);  // vehicle 1 costs 100
  EXPECT_FALSE(vehicleMarker.activeSelf());  // the markers follow the label once it has caught up
  // A credit of 100 counts up in 19 steps of five and 5 single coins, 24 waits of a frame each, so
  // 40 frames are enough.
  Frames(40);
  EXPECT_TRUE(vehicleMarker.activeSelf());
  EXPECT_FALSE(levelMarker.activeSelf());
  gm().AddPlayerCoins(100);  // level 1 costs 200
  Frames(40);
  EXPECT_TRUE(levelMarker.activeSelf());

  // Hidden, the bar does not follow; shown again, it looks once more.
  Find("Canvases/BottomControls").SetActive(false);
  gm().ZeroPlayerCoins();
  // Zeroing updates the label at once, so a marker still lit here shows that the hidden bar
  // ignored the change.
  EXPECT_TRUE(vehicleMarker.activeSelf());
  Find("Canvases/BottomControls").SetActive(true);
  EXPECT_FALSE(vehicleMarker.activeSelf());
  EXPECT_FALSE(levelMarker.activeSelf());
}

TEST_F(ControlBarsTest, PauseStopsTimeAndOpensThePauseMenu) {
  PlaceSubject(0, 0, 0);
  int shown = 0;
  auto id = TopControls::OnPauseMenuShown.Add([&] { ++shown; });
  top().OnPauseButton();
  TopControls::OnPauseMenuShown.Remove(id);
  EXPECT_TRUE(Active("Canvases/PauseMenu"));
  EXPECT_FALSE(Find("Canvases/TopControls/PauseButton").activeSelf());
  EXPECT_EQ(scene().time().timeScale(), 0.f);
  EXPECT_EQ(shown, 1);
  // Scaled time adds nothing at time scale 0, so exact equality holds after ten frames.
  const double t = scene().time().time();
  Frames(10);
  EXPECT_EQ(scene().time().time(), t);
}

TEST_F(ControlBarsTest, TheOfferButtonFollowsLaunchAndRestartOnlyWhenAnOfferIsDue) {
  PlaceSubject(0, 0, 0);
  SceneObject& offer = Find("Canvases/TopControls/AdsButton");
  // Set against what a launch would do: if the handler acted without an offer due, it would hide
  // the button. The restart below is checked the same way, starting hidden.
  offer.SetActive(true);
  FireButton::OnFireButtonChange.Invoke(true, 0.5f);
  EXPECT_TRUE(offer.activeSelf());  // no offer due: untouched
  offer.SetActive(false);
  FireButton::OnFireButtonChange.Invoke(false, 0);
  EXPECT_FALSE(offer.activeSelf());

  // The button is still hidden here, so the restart has to show it and the launch has to hide it
  // again.
  gm().isRewardedAdsMenuButtonReady = true;
  FireButton::OnFireButtonChange.Invoke(false, 0);
  EXPECT_TRUE(offer.activeSelf());
  FireButton::OnFireButtonChange.Invoke(true, 0.5f);
  EXPECT_FALSE(offer.activeSelf());
}

}  // namespace
