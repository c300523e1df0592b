// The slingshot (vehicle 04): grab the grip area, draw, let go.
#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Vehicle Additions/BowShooter.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

// Plays the slingshot with finger 0. Press, DragTo and Release each inject one touch event and run
// a frame, so the bow has handled it when they return. The accessors look their object up on each
// call, which keeps them valid after a new StartGame and Place.
class BowTest : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Place(Slingshot);
  }
  BowShooter& bow() const { return Get<BowShooter>(); }
  Vec2 Grip() const { return Part("Grip").transform().position().xy(); }
  Vec2 Shot() const { return Body("Pouch").position(); }
  void Press(Vec2 world) {
    TouchDown(0, ScreenOf(world));
    Frame();
  }
  void DragTo(Vec2 world) {
    TouchMove(0, ScreenOf(world));
    Frame();
  }
  void Release(Vec2 world) {
    TouchUp(0, ScreenOf(world));
    Frame();
  }
  void Ready() { GameSeconds(BowShooter::kStartPause + 0.05); }
  /// Grabs, draws `drag` away from the shot body and lets go; returns the shot body's velocity
  /// right after the shot (before any physics step).
  Vec2 Shoot(Vec2 drag) {
    Ready();
    Press(Grip());
    EXPECT_TRUE(bow()._pressed);
    // The draw is measured from the position the bow noted when it was grabbed, not from the point
    // the finger touched.
    const Vec2 r = bow()._rbPosition.xy();
    DragTo(r + drag);
    Release(r + drag);
    return Body("Pouch").velocity();
  }
};

TEST_F(BowTest, OnlyAPressOnTheGripAfterTheStartPauseGrabs) {
  Press(Grip());
  EXPECT_FALSE(bow()._pressed) << "the tap that chose the vehicle must not grab";
  // The finger has to be lifted first, so that the later press is a new one and not the old touch
  // held past the pause.
  Release(Grip());
  Ready();
  Press(Grip() + Vec2{4, 0});
  EXPECT_FALSE(bow()._pressed) << "a press off the grip area";
  Release(Grip() + Vec2{4, 0});
  EXPECT_FALSE(bow()._pushed);
  EXPECT_TRUE(Active("Subject/Hint/Text"));
  Press(Grip());
  EXPECT_TRUE(bow()._pressed);
  EXPECT_FALSE(Active("Subject/Hint/Text"));
  EXPECT_FALSE(Active("Subject/Hint/Arrow"));
  EXPECT_EQ(launches, 0) << "grabbing is not shooting";
}

TEST_F(BowTest, APressOverAnInterfaceElementNeverGrabs) {
  Ready();
  ASSERT_TRUE(Active("Canvases/BottomControls"));
  const Vec2 screen = ScreenCenterOf("Canvases/BottomControls/LevelButton");
  const Vec2 under = Camera::Main(scene())->ScreenToWorldPoint(Vec3(screen, 0)).xy();
  // With the grip here the press would grab if the button did not stand in the way, so a refusal
  // can be put down to the interface alone.
  Part("Grip").transform().SetPosition(under);  // the grip area now lies under the button
  Frame();
  Press(under);
  EXPECT_FALSE(bow()._pressed);
  Release(under + Vec2{0, 30});  // let go off the button, so it is not clicked
  // The counter-check: a moved grip still works, so moving it was not what prevented the grab.
  Part("Grip").transform().SetPosition(Shot());
  Frame();
  Press(Shot());
  EXPECT_TRUE(bow()._pressed) << "the same grip, away from the interface, grabs";
}

TEST_F(BowTest, ThePullLineRunsFromRedToGreenAndStopsGrowingAtFiveUnits) {
  Ready();
  Press(Grip());
  ASSERT_TRUE(bow()._pressed);
  const Vec2 r = bow()._rbPosition.xy();
  LineRenderer& line = *subject().GetComponent<LineRenderer>();
  // The colour follows the square of the draw: 2.5 of 5 units gives 0.5 * 0.5 = 0.25 green and
  // 0.75 red. Beyond 5 units both the colour and the drawn length stay put.
  struct Case {
    float drag;
    Color colour;
    float drawn;
  } cases[] = {{0, {1, 0, 0, 1}, 0}, {2.5f, {0.75f, 0.25f, 0, 1}, 2.5f}, {5, {0, 1, 0, 1}, 5}, {7.5f, {0, 1, 0, 1}, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    // (-0.6, -0.8) has length 1, so `drag` is the distance itself. The finger stays down through
    // all cases, and no shot ends the loop early.
    DragTo(r + Vec2{-0.6f, -0.8f} * c.drag);
    ASSERT_EQ(line.positionCount(), 2);
    const Vec3 end = line.GetPosition(0), start = line.GetPosition(1);
    EXPECT_NEAR(start.x, r.x, 1e-4);
    EXPECT_NEAR(start.y, r.y, 1e-4);
    EXPECT_NEAR(Vec2::Distance(end.xy(), r), c.drawn, 1e-3);
    EXPECT_NEAR(bow()._direction.Length(), c.drawn, 1e-3);
    EXPECT_NEAR(line.startColor.r, c.colour.r, 1e-4);
    EXPECT_NEAR(line.startColor.g, c.colour.g, 1e-4);
    EXPECT_EQ(line.startColor.b, 0.f);
    EXPECT_EQ(line.startColor.a, 1.f);
    EXPECT_EQ(line.endColor, line.startColor);
    EXPECT_FLOAT_EQ(line.startWidth, 1.f);
    EXPECT_FLOAT_EQ(line.endWidth, 0.1f);
  }
}

TEST_F(BowTest, OnlyFlyingPartsGetTheShotAndEveryPartTurnsDynamic) {
  const Vec2 v = Shoot({-4, -3});
  EXPECT_TRUE(bow()._pushed);
  EXPECT_FALSE(subject().GetComponent<LineRenderer>()->enabled());
  // The shot is the reversed draw, (4, 3), times the force multiplier over the mass. The draw is
  // exactly 5 long, so the limit does not alter it.
  const float k = bow()._forceMultiplier / Body("Pouch").mass();
  EXPECT_NEAR(v.x, 4 * k, 1e-2);
  EXPECT_NEAR(v.y, 3 * k, 1e-2);
  for (RigidBody* rb : GameManager::GetAllChildren<RigidBody>(subject(), false)) {
    EXPECT_EQ(rb->bodyType(), BodyType::Dynamic) << rb->object().name();
    // No physics step has run since the shot, so even gravity has not moved the other parts and
    // zero can be compared exactly.
    if (!rb->object().CompareTag("DeviceFlying")) {
      EXPECT_EQ(rb->velocity(), (Vec2{0, 0})) << rb->object().name();
    }
  }
  EXPECT_EQ(launches, 1);
  EXPECT_TRUE(gm()._canRestart);
  EXPECT_FALSE(Active("Canvases/BottomControls"));
  EXPECT_TRUE(Playing("bow_01"));
  // Only one shot per subject.
  Press(Grip());
  Release(Grip() + Vec2{-3, 0});
  EXPECT_EQ(launches, 1);
}

TEST_F(BowTest, ADragOfTenShootsLikeADragOfFive) {
  const Vec2 ten = Shoot({-10, 0});
  // Copied now, because the restart below replaces this bow.
  const Vec2 tenDirection = bow()._direction;
  StartGame();
  Place(Slingshot);
  const Vec2 five = Shoot({-5, 0});
  // The shot points against the draw, hence +5 from a draw to the left.
  EXPECT_EQ(bow()._direction, tenDirection);
  EXPECT_NEAR(bow()._direction.x, 5.f, 1e-4);
  EXPECT_NEAR(ten.x, five.x, 1e-4);
  EXPECT_NEAR(ten.y, five.y, 1e-4);
}

// The pouch gets the whole shot and leaves several times faster than its rider: it must take the
// rider along without striking it, so a shot of any draw hurts nothing in its first 0.3 s and the
// rider leaves at the pouch's speed.
TEST_F(BowTest, AShotThrowsTheRiderAlongWithoutStrikingIt) {
  // A unit vector, about (-0.85, -0.53), so `draw` is the length in units; the three draws lie
  // within the limit of 5.
  const Vec2 back = Vec2{-4, -2.5f} / std::sqrt(4 * 4 + 2.5f * 2.5f);
  for (const float draw : {1.f, 2.5f, 5.f}) {
    SCOPED_TRACE(draw);
    // A new game per draw, so the record counters start afresh and belong to this shot.
    StartGame();
    Place(Slingshot);
    Shoot(back * draw);
    GameSeconds(0.3);
    EXPECT_EQ(gm().recordHitsAmount, 0);
    EXPECT_EQ(gm().recordBoneBreakingAmount, 0);
    EXPECT_EQ(gm().recordVehicleBreakingAmount, 0);
    const Vec2 rider = Body("Ragdoll/UpperTorso").velocity(), pouch = Body("Pouch").velocity();
    EXPECT_GT(rider.x, 0.5f * pouch.x) << "the rider is towed along";
  }
}

}  // namespace
