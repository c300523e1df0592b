// The vehicle templates as launched and driven on the flat start of level 0: a launch that does not
// hurt the figure against its own vehicle, turn buttons that lift an end, and the motor stopper and
// the brake where the templates put them.
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Vehicle Additions/ControllableVehicle.h"
#include "Scripts/Vehicle Additions/MotorStopper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

class LaunchTest : public VehicleFixture {
 protected:
  void Launch(float fill) {
    FireButton* fire = gm().fireButton.get();
    fire->OnFireButtonHold();
    fire->_radialFillBarImage->SetFillAmount(fill);
    fire->OnFireButtonRelease();
  }
  float Height(const std::string& part) { return Body(part).position().y; }
};

// A strong hit is 9 units per second of difference. The launch must give the figure and its
// vehicle the same speed: no hit, fracture or broken vehicle joint in the first 0.3 s, so Jump
// stays offered and the cart's wheel motors keep driving.
TEST_F(LaunchTest, AFireButtonLaunchDoesNotStrikeTheFigureWithItsOwnVehicle) {
  struct Case {
    int vehicle, pose;
    float fill;
  };
  const Case cases[] = {{Cart, 0, 0}, {Cart, 0, 0.5f}, {Cart, 0, 1}, {Cart, 1, 0},    {Cart, 1, 0.5f},
                        {Cart, 1, 1}, {Spinner, 0, 0}, {Spinner, 0, 0.5f}, {Spinner, 0, 1}, {Rocket, 0, 0}, {Rocket, 0, 0.5f},
                        {Rocket, 0, 1}, {Figure, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("vehicle {} pose {} charge {}", c.vehicle, c.pose, c.fill));
    StartGame();
    Place(c.vehicle, 0, c.pose);
    Frames(2);
    Launch(c.fill);
    GameSeconds(0.3);
    EXPECT_EQ(gm().recordHitsAmount, 0);
    EXPECT_EQ(gm().recordBoneBreakingAmount, 0);
    EXPECT_EQ(gm().recordVehicleBreakingAmount, 0);
    if (c.vehicle != Figure) {
      EXPECT_TRUE(Active("Canvases/Fire")) << "Jump is hidden only by a real hit";
    }
    if (c.vehicle == Cart) {
      EXPECT_TRUE(gm().subjectPusher->_canAccelerateMotors) << "the wheel motors drive on";
      EXPECT_TRUE(Part("Cart/WheelBack").GetComponent<HingeJoint>()->useMotor());
    }
  }
}

// The lift is a force on the wheel of the end that rises; it has to beat the weight on that axle.
TEST_F(LaunchTest, EveryTurnButtonOfADrivenVehicleLiftsItsEndWithinHalfASecond) {
  struct Case {
    int vehicle;
    const char* name;
    int pose;
    const char* key;  // Up turns left (the front rises), Down turns right (the back rises)
  };
  const Case cases[] = {{Buggy, "Buggy", 0, "Up"},         {Buggy, "Buggy", 0, "Down"},
                        {Buggy, "Buggy", 1, "Up"},         {Buggy, "Buggy", 1, "Down"},
                        {Motorbike, "Motorbike", 0, "Up"}, {Motorbike, "Motorbike", 0, "Down"},
                        {Motorbike, "Motorbike", 1, "Up"}, {Motorbike, "Motorbike", 1, "Down"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} pose {} key {}", c.name, c.pose, c.key));
    StartGame();
    Place(c.vehicle, 0, c.pose);
    Frames(30);
    const bool front = std::string(c.key) == "Up";
    const std::string rising = std::string(c.name) + (front ? "/WheelFront" : "/WheelBack");
    const std::string staying = std::string(c.name) + (front ? "/WheelBack" : "/WheelFront");
    Key(c.key, true);
    float lift = 0;
    const double t0 = GameTime();
    while (GameTime() - t0 < 0.5) {
      Frame();
      lift = std::max(lift, Height(rising) - Height(staying));
    }
    Key(c.key, false);
    EXPECT_GT(lift, 0.1f);
  }
}

TEST_F(LaunchTest, TheCartsBumperStopsTheWheelMotorsAtTheFirstThingItRunsInto) {
  Place(Cart);
  int reports = 0;
  auto id = MotorStopper::OnStopperCollide.Add([&] { ++reports; });
  // A low kerb ahead, at the height of the bumper.
  SceneObject* kerb = scene().CreateObject("Kerb");
  kerb->transform().SetPosition(Body("Cart/Bed").position() + Vec2{4, 0.05f});
  kerb->AddComponent<BoxCollider>()->SetSize({0.4f, 0.5f});
  Frames(2);
  Launch(0);
  GameSeconds(0.2);
  EXPECT_EQ(reports, 0) << "flat ground is no obstacle";
  EXPECT_TRUE(gm().subjectPusher->_canAccelerateMotors);
  GameSeconds(1.5);
  MotorStopper::OnStopperCollide.Remove(id);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(gm().subjectPusher->_canAccelerateMotors);
  EXPECT_FALSE(Part("Cart/Bed/Bumper").activeSelf()) << "it reports once";
}

// The part whose loss makes the vehicle undrivable carries a connection tester bound to the brake.
TEST_F(LaunchTest, LosingTheRollBarOrTheHandlebarEndsTheDriving) {
  struct Case {
    int vehicle;
    const char* part;
  };
  for (const Case& c : {Case{Buggy, "Buggy/RollBar"}, Case{Motorbike, "Motorbike/Handlebar"}}) {
    SCOPED_TRACE(c.part);
    StartGame();
    Place(c.vehicle);
    Key("Right", true);
    Frames(5);
    ASSERT_TRUE(Active("Canvases/VehicleButtons"));
    Part(c.part).GetComponent<FixedJoint>()->SetBreakForce(0);
    Frames(5);
    Key("Right", false);
    Frame();
    EXPECT_FALSE(Active("Canvases/VehicleButtons"));
    EXPECT_FALSE(Get<ControllableVehicle>()._canRotate);
    EXPECT_FALSE(gm().subjectPusher->_canAccelerateMotors);
  }
}

}  // namespace
