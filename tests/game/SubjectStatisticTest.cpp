// The subject statistic: flips of the head, broken vehicle joints, the end of the push with the
// statistic window, and the distance joints that hold the figure on its vehicle.
#include <fmt/format.h>

#include <cmath>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Subjects/SubjectStatistic.h"
#include "Scripts/Subjects/VehiclePartStatistic.h"
#include "platform/core/Scene.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// A subject reduced to what the flip count watches: a head without a body, turned by hand.
const char* kSpinner = R"({"name": "Spinner", "components": [
    {"type": "SubjectPusher", "ragdoll": "Ragdoll", "_headTransform": "Ragdoll/Head"}, {"type": "SubjectStatistic"}],
  "children": [{"name": "Ragdoll", "children": [{"name": "Head"}]}]})";

// Each test begins with a started game that has already run one frame, so the scene's objects can
// be looked up by path straight away.
class SubjectStatisticTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    Frame();
  }
  // Gives the text of the label in one row of the statistic window. The row name becomes part of
  // the object path, and the label is used without a null check, so the row must exist and carry a
  // TextLabel on its Value child.
  std::string Label(const std::string& row) const {
    return Find("Canvases/StatisticMenu/Panel/" + row + "/Value").GetComponent<TextLabel>()->text;
  }
};

TEST_F(SubjectStatisticTest, OnlyTheNetTurningOfTheHeadMakesFlips) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> turns;  // (frames, degrees per frame)
    int flips, payments;  // each new whole turn pays the scene's PriceForFlip once
  };
  // What counts is the net angle. In "540 forward, 180 back" the head passes 360 once on the way
  // to 540 and ends at 360, which makes one flip. Going there, back and there again reaches the
  // same 360 twice but pays once. Four steps of 270 are read as four of -90, so they add up to
  // -360 and make one flip.
  const Case cases[] = {
      {"359 degrees", {{35, 10}, {1, 9}}, 0, 0},
      {"360 degrees", {{36, 10}}, 1, 1},
      {"360 degrees backwards", {{36, -10}}, 1, 1},
      {"two turns", {{72, 10}}, 2, 2},
      {"540 forward, 180 back", {{54, 10}, {18, -10}}, 1, 1},
      {"a turn there and back, then again", {{36, 10}, {36, -10}, {36, 10}}, 1, 1},
      {"a swing that never completes a turn", {{30, 10}, {60, -10}, {30, 10}}, 0, 0},
      {"270 per frame reads as 90 back", {{4, 270}}, 1, 1},
      {"half a turn of 270 per frame", {{2, 270}}, 0, 0},
      {"180 in a frame reads as forward", {{1, 180}, {2, 90}}, 1, 1},
  };
  // With a price of zero the coin checks below would hold whether or not anything was paid.
  ASSERT_GT(gm().PriceForFlip, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FireButton::OnFireButtonChange.Invoke(false, 0);  // the records of a new push
    // The coins are compared as absolute amounts, so what the previous case earned has to be
    // cleared first.
    gm().CoinsForFlipsPerPushAmount = 0;
    gm().ZeroPlayerCoins();
    SceneObject& spinner = Spawn(kSpinner, {300, 300, 0});
    Transform& head = Find("Spinner/Ragdoll/Head").transform();
    float angle = 0;
    for (auto [frames, step] : c.turns)
      for (int i = 0; i < frames; ++i) {
        angle += step;
        // The head shows only the remainder of the angle: after 37 steps of 10 it stands at 10,
        // not 370. Whole turns can therefore be found only by adding up the change from frame to
        // frame, which is why each step gets a frame of its own.
        head.SetLocalAngle(std::fmod(angle, 360.f));
        Frame();
      }
    EXPECT_EQ(gm().recordFlipsAmount, c.flips);
    EXPECT_EQ(gm().CoinsForFlipsPerPushAmount, c.payments * gm().PriceForFlip);
    EXPECT_EQ(gm().GetPlayerCoins(), c.payments * gm().PriceForFlip);
    // The next case spawns another object with the same name and looks its head up by path, so the
    // old one has to be gone by then.
    spinner.Destroy();
    Frame();
  }
}

TEST_F(SubjectStatisticTest, APushEndsWithTheStatisticWindowOneFrameAfterTheRest) {
  PlaceSubject(0, 0, 0);
  FireButton& fire = *gm().fireButton;
  fire.OnFireButtonHold();
  // The bar is filled by hand between hold and release, so the push does not depend on how long
  // the button was down.
  fire._radialFillBarImage->SetFillAmount(0.7f);
  fire.OnFireButtonRelease();
  SceneObject& window = Find("Canvases/StatisticMenu");
  // At most 3600 frames, a minute at 60 a second. The check inside the loop also runs on the frame
  // in which the figure comes to rest, so the window must still be closed then.
  for (int i = 0; i < 60 * 60 && !gm()._subjectStopped; ++i) {
    Frame();
    ASSERT_FALSE(window.activeSelf()) << "the window opened before the rest";
  }
  ASSERT_TRUE(gm()._subjectStopped) << "the figure did not come to rest in a minute";
  EXPECT_EQ(gm().currentControl, ActiveControl::fireButton);  // the empty scheme comes a frame later
  EXPECT_FALSE(Active("Canvases/Fire"));
  // Added up before the window opens. The same number must then appear in its Sum row and in the
  // amount offered for doubling.
  const int sum = gm().CoinsForHitsPerPushAmount + gm().CoinsForBoneBreakingPerPushAmount +
                  gm().CoinsForAirtimePerPushAmount + gm().CoinsForFlipsPerPushAmount +
                  gm().CoinsForVehicleBreakingPerPushAmount;
  EXPECT_GT(sum, 0) << "a full push pays something";
  // The air time is rounded to hundredths at the rest.
  EXPECT_NEAR(gm().recordAirtime * 100, std::round(gm().recordAirtime * 100), 1e-3);

  Frame();
  ASSERT_TRUE(window.activeSelf());
  EXPECT_EQ(gm().currentControl, ActiveControl::empty);
  EXPECT_EQ(Label("StrongHits"), std::to_string(gm().recordHitsAmount));
  EXPECT_EQ(Label("Fractures"), std::to_string(gm().recordBoneBreakingAmount));
  EXPECT_EQ(Label("AirTime"), StatisticMenu::FormatSeconds(gm().recordAirtime));
  EXPECT_EQ(Label("Flips"), std::to_string(gm().recordFlipsAmount));
  EXPECT_EQ(Label("VehicleBreakings"), std::to_string(gm().recordVehicleBreakingAmount));
  EXPECT_EQ(Label("Sum"), std::to_string(sum));
  EXPECT_EQ(gm().coinsAmountForAdsRewardedX2, sum);

  // Behind the window the physics stands still.
  int bodies = 0;
  // Only bodies active in the hierarchy are checked. Counting them keeps the test from passing
  // when the search finds none.
  scene().ForEachComponent([&](Component& c) {
    if (auto* rb = dynamic_cast<RigidBody*>(&c); rb && rb->object().activeInHierarchy()) {
      ++bodies;
      EXPECT_FALSE(rb->simulated()) << rb->object().Path();
    }
  });
  EXPECT_GT(bodies, 11);
  Transform& head = Find("Subject/Ragdoll/Head").transform();
  const Vec3 before = head.position();
  Frames(30);
  // Compared exactly, since a body that is not simulated must not drift by even a rounding error.
  EXPECT_EQ(head.position().x, before.x);
  EXPECT_EQ(head.position().y, before.y);
}

TEST_F(SubjectStatisticTest, TheRestCountsTheStatisticScreenOnlyWithAdvertisementsOn) {
  for (bool ads : {false, true}) {
    SCOPED_TRACE(ads ? "ads on" : "ads off");
    PlaceSubject(0, 0, 0);
    gm()._enabledAds = ads;
    const int screens = gm()._statisticScreensShownTimes;
    // The log is emptied in each pass; otherwise the message from the pass with ads off would
    // still be found in the pass with ads on.
    logLines.clear();
    // The rest is announced by hand, so no push has to be played out.
    SubjectPusher::OnZeroRagdollSpeed.Invoke();
    EXPECT_EQ(gm()._statisticScreensShownTimes, screens + (ads ? 1 : 0));
    EXPECT_EQ(Logged("Реклама отключена в GameManager!"), !ads);
    Frame();
    EXPECT_TRUE(Active("Canvases/StatisticMenu"));
    // Closes the window so that the second pass does not find it already open.
    Find("Canvases/StatisticMenu").GetComponent<StatisticMenu>()->OnCloseButton();
  }
}

TEST_F(SubjectStatisticTest, OnlyThePlacedSubjectPaysForBrokenVehicleJoints) {
  PlaceSubject(0, 1, 0);
  // If the replaced copy still listened to the event, the two breaks below would be counted twice
  // and give 4 instead of 2.
  gm().ReInstantiateSubject(0);  // the first copy goes, a second one takes its place
  Frame();
  gm().ZeroPlayerCoins();
  VehiclePartStatistic::OnPartVehicleJointBreak.Invoke();
  VehiclePartStatistic::OnPartVehicleJointBreak.Invoke();
  ASSERT_GT(gm().PriceForVehicleBreaking, 0);
  EXPECT_EQ(gm().recordVehicleBreakingAmount, 2);
  EXPECT_EQ(gm().CoinsForVehicleBreakingPerPushAmount, 2 * gm().PriceForVehicleBreaking);
  EXPECT_EQ(gm().GetPlayerCoins(), 2 * gm().PriceForVehicleBreaking);
}

TEST_F(SubjectStatisticTest, DestroyingTheDistanceJointsSkipsOnesAlreadyGone) {
  PlaceSubject(0, 1, 0);
  SubjectStatistic& statistic = *Find("Subject").GetComponent<SubjectStatistic>();
  ASSERT_EQ(statistic.distanceJoint2Ds.size(), 2u);
  // Only the component is destroyed here, not its entry in the statistic's list, so the call below
  // has to cope with a joint that no longer exists.
  Find("Subject/Ragdoll/LowerArmFront").GetComponent<DistanceJoint>()->Destroy();  // broke on its own
  Frame();
  statistic.DestroyDistantJoints();
  EXPECT_TRUE(statistic.distanceJoint2Ds.empty());
  // A second call meets an empty list and must do nothing.
  statistic.DestroyDistantJoints();
  Frame();
  EXPECT_EQ(GameManager::GetAllChildren<DistanceJoint>(Find("Subject"), true).size(), 0u);
}

}  // namespace
