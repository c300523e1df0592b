// The buggy (vehicle 02), driven through the vehicle buttons and their keys.
#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Vehicle Additions/ControllableVehicle.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

// Drives the buggy by keys and checks the stored motor speed, the hinge motor, the engine pitch
// and the tilt. SetUp places a fresh buggy for each test, so each one begins with a vehicle that
// still waits for its first press. Key only changes the state of a key; the vehicle reacts in the
// frames run afterwards, so a check follows at least one Frame. Most expectations compare with a
// value read earlier in the same test, not with a tuned constant.
class DrivenVehicleTest : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Place(Buggy);
  }
  ControllableVehicle& car() const { return Get<ControllableVehicle>(); }
  // Reads the speed the vehicle itself stores, which exists and decays even while the hinge's
  // motor is off.
  float speed() const { return car()._jointMotor.motorSpeed; }
  // The extra frame after the release lets the vehicle see the key up before the caller checks or
  // presses again.
  void Hold(const char* key, int frames) {
    Key(key, true);
    Frames(frames);
    Key(key, false);
    Frame();
  }
};

TEST_F(DrivenVehicleTest, TheStoredSpeedDecaysBeforeTheFirstPressAndSnapsToZero) {
  EXPECT_TRUE(Playing("engine_loop_01")) << "the engine runs from the moment the subject is placed";
  const float start = car()._startMotorSpeed;
  ASSERT_GT(start, 1.f);
  EXPECT_LT(speed(), start);
  EXPECT_GT(speed(), 0.f);
  // Each frame keeps (1 - physics step) of the speed: check one frame exactly.
  const float before = speed();
  const float step = scene().time().fixedDeltaTime();
  Frame();
  // The tolerance scales with the speed, one part in a thousand, so the check is equally strict
  // for a large or a small start speed.
  EXPECT_NEAR(speed(), before * (1 - step), 1e-3f * before);
  // Left alone it reaches 0 exactly, at the first decay that lands inside (-0.1, 0.1).
  float previous = speed();
  // The cap of 5000 frames turns a speed that never reaches 0 into a failed expectation below
  // instead of an endless loop.
  for (int i = 0; i < 5000 && speed() != 0; ++i) {
    previous = speed();
    Frame();
    ASSERT_LT(speed(), previous);
  }
  EXPECT_EQ(speed(), 0.f);
  // previous is the last speed that was not 0. It must still be at least 0.1, and one more decay
  // must take it below 0.1. With a step of 0.02, for example, 0.101 would become 0.09898 and so be
  // stored as 0.
  EXPECT_GE(previous, 0.1f);
  EXPECT_LT(previous * (1 - step), 0.1f);
  EXPECT_EQ(Body("Buggy/Chassis").bodyType(), BodyType::Kinematic);
  EXPECT_EQ(launches, 0);
}

TEST_F(DrivenVehicleTest, OnlyTheFirstPressStartsThePush) {
  EXPECT_TRUE(Active("Canvases/BottomControls"));
  Hold("Right", 3);
  EXPECT_EQ(launches, 1);
  EXPECT_TRUE(car()._startedMoving);
  EXPECT_TRUE(gm()._canRestart);
  EXPECT_FALSE(Active("Canvases/BottomControls"));
  EXPECT_EQ(Body("Buggy/Chassis").bodyType(), BodyType::Dynamic);
  EXPECT_EQ(Body("Ragdoll/Head").bodyType(), BodyType::Dynamic);
  // By now the push has begun, so these three presses reach the driving code alone and the launch
  // count must stay at 1.
  Hold("Left", 3);
  Hold("Up", 3);
  Hold("Right", 3);
  EXPECT_EQ(launches, 1) << "later presses only drive";
}

TEST_F(DrivenVehicleTest, ForwardWinsOverBackAndTheMotorFollowsTheButtons) {
  HingeJoint& hinge = *Part("Buggy/WheelBack").GetComponent<HingeJoint>();
  Key("Right", true);
  Key("Left", true);
  Frame();
  const float a = speed();
  Frames(10);
  EXPECT_GT(speed(), a) << "both held drives forward";
  EXPECT_TRUE(hinge.useMotor());
  EXPECT_FLOAT_EQ(hinge.motor().motorSpeed, speed());
  Key("Right", false);
  Frame();
  // The reference is read after one frame of back alone, so the ten frames that follow measure
  // only the backward drive.
  const float b = speed();
  Frames(10);
  EXPECT_LT(speed(), b) << "back alone drives backwards";
  Key("Left", false);
  Frame();
  EXPECT_FALSE(hinge.useMotor()) << "released, the wheel rolls free";
  const float kept = speed();
  Frame();
  // Compares magnitudes because the ten backward frames may have left the speed on either side of
  // 0.
  EXPECT_LT(std::fabs(speed()), std::fabs(kept));
  EXPECT_NE(speed(), 0.f) << "the decayed speed is kept for the next press";
}

TEST_F(DrivenVehicleTest, ThePitchStaysWithinOneAndOneAndAHalfWhileDriving) {
  Key("Right", true);
  float highest = 0;
  for (int i = 0; i < 600; ++i) {
    Frame();
    const float p = Pitch("engine_loop_01");
    ASSERT_GE(p, 1.f) << "frame " << i;
    ASSERT_LE(p, ControllableVehicle::kMaxPitch) << "frame " << i;
    highest = std::max(highest, p);
  }
  // The loop's bounds alone would also pass with a pitch stuck at 1; this shows that the top is
  // really reached.
  EXPECT_FLOAT_EQ(highest, ControllableVehicle::kMaxPitch) << "a long press reaches the top";
  Key("Right", false);
  Key("Left", true);
  for (int i = 0; i < 600; ++i) {
    Frame();
    ASSERT_GE(Pitch("engine_loop_01"), 1.f);
    ASSERT_LE(Pitch("engine_loop_01"), ControllableVehicle::kMaxPitch);
  }
  Key("Left", false);
}

TEST_F(DrivenVehicleTest, TiltsOnlyWithAWheelOnTheGroundAndNotAfterAStrongHit) {
  Hold("Right", 2);  // start, so the buggy settles on its wheels
  GameSeconds(0.6);
  ASSERT_TRUE(car().CheckWheelIsOnGround(&Body("Buggy/WheelBack")));
  // Taken before the key goes down, so the lift is measured against whatever the wheel was already
  // doing on the ground.
  const float frontBefore = Body("Buggy/WheelFront").velocity().y;
  Key("Up", true);
  Frames(3);
  EXPECT_GT(car()._rotateLeftSpeed, 0.f);
  EXPECT_GT(Body("Buggy/WheelFront").velocity().y, frontBefore + 0.2f) << "the front lifts";
  Key("Up", false);
  Frame();

  // In the air: lift the whole buggy well above the ground.
  car()._rotateLeftSpeed = 0;
  // Each body moves by the same 6 units, which keeps the jointed parts in their relative places,
  // and loses its velocity so that nothing carries over from the drive.
  for (RigidBody* rb : GameManager::GetAllChildren<RigidBody>(subject(), false)) {
    rb->SetPosition(rb->position() + Vec2{0, 6});
    rb->SetVelocity({0, 0});
  }
  Frame();
  ASSERT_FALSE(car().CheckWheelIsOnGround(&Body("Buggy/WheelBack")));
  Key("Up", true);
  Frames(3);
  EXPECT_EQ(car()._rotateLeftSpeed, 0.f) << "no tilt in the air";
  Key("Up", false);
  Frame();

  // Back on the ground, after a strong hit of a body part: no tilt either.
  GameSeconds(2);
  // With a wheel on the ground, the missing tilt below can only come from _canRotate and not from
  // the air check.
  ASSERT_TRUE(car().CheckWheelIsOnGround(&Body("Buggy/WheelFront")));
  // Raising the event directly takes the place of a real collision, and its listener has cleared
  // _canRotate by the time the call returns.
  PartStatistic::OnRagdollIsOnAir.Invoke();
  EXPECT_FALSE(car()._canRotate);
  Key("Down", true);
  Frames(3);
  EXPECT_EQ(car()._rotateRightSpeed, 0.f);
  Key("Down", false);
}

TEST_F(DrivenVehicleTest, ABrokenWheelHingeLeavesAVehicleThatCannotBeDriven) {
  Hold("Right", 5);
  HingeJoint* hinge = Part("Buggy/WheelBack").GetComponent<HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  // Tear the wheel off as a hard landing would.
  hinge->SetBreakForce(0);
  Key("Right", true);
  Frames(3);
  EXPECT_TRUE(car()._motorizedWheelBroken);
  EXPECT_FALSE(Playing("engine_loop_01"));
  // The hinge component goes away with the break, so the pointer fetched above must not be used
  // from here on.
  EXPECT_EQ(Part("Buggy/WheelBack").GetComponent<HingeJoint>(), nullptr);
  // The key is still held and the comparison is exact: after the break the stored speed neither
  // grows nor decays.
  const float frozen = speed();
  Frames(30);
  EXPECT_EQ(speed(), frozen) << "nothing drives any more";
  Key("Right", false);
  Frames(3);
}

TEST_F(DrivenVehicleTest, TheBrakeHidesTheButtonsAndStopsTheTilt) {
  Hold("Right", 2);
  ASSERT_TRUE(Active("Canvases/VehicleButtons"));
  car().ProcessVehicleBrake();
  Frame();
  EXPECT_FALSE(Active("Canvases/VehicleButtons"));
  EXPECT_FALSE(car()._canRotate);
}

}  // namespace
