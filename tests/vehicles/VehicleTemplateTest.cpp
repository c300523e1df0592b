// The vehicle templates: in the catalogue with their schemes, refused when a required piece is
// missing, and each played through its own control to the end of a push.
#include <fmt/format.h>

#include <functional>
#include <iostream>
#include <string>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/JoystickCanvas.h"
#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectSettings.h"
#include "Scripts/Vehicle Additions/BowShooter.h"
#include "platform/core/Layers.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

class VehicleTemplateTest : public VehicleFixture {};

TEST_F(VehicleTemplateTest, EveryVehicleIsInTheCatalogueWithItsControlScheme) {
  struct Case {
    int vehicle;
    const char* name;
    const char* control;
  } cases[] = {{Buggy, "Buggy", "controllableVehicle"},     {Jetpack, "Jetpack", "joystick"},
               {Slingshot, "Slingshot", "empty"},           {Dynamite, "Dynamite", "empty"},
               {Saucer, "Saucer", "fireButton"},            {Spinner, "Spinner", "fireButton"},
               {Motorbike, "Motorbike", "controllableVehicle"}, {Balloon, "Balloon", "joystick"},
               {Rocket, "Rocket", "fireButton"},            {PowderKeg, "Powder keg", "empty"},
               {Catapult, "Catapult", "empty"}};
  // The table reaches index 12 (Catapult), so at least 13 subjects must exist before the lookups
  // below.
  ASSERT_GE(gm().SubjectsAmount(), 13);
  for (const Case& c : cases) {
    // The first pose stands for the vehicle; the other poses are not looked at here.
    const Template& pose = *gm().allPosesList.at(c.vehicle).at(0);
    EXPECT_EQ(SubjectSettings::StringFieldOf(pose, "vehicleName"), c.name);
    EXPECT_EQ(SubjectSettings::StringFieldOf(pose, "vehicleControl"), c.control) << c.name;
    EXPECT_GT(gm().VehiclePriceValues.at(c.vehicle), 0) << c.name << " is bought";
  }
}

// Each case breaks one thing in a template that loads as it is, so the refusal can be put down to
// that edit. The field reported is not always the thing removed: taking the hinge off the wheel
// object leaves the reference to it in place, yet the error must name _leftWheel.
TEST_F(VehicleTemplateTest, ATemplateWithoutARequiredPieceIsRefusedNamingTheTemplateAndTheField) {
  struct Case {
    const char* what;
    const char* resource;
    std::function<void(Data&)> edit;
    const char* field;
  } cases[] = {
      {"a driven vehicle whose motorised wheel has no hinge", "Subjects/02/00_Driving",
       [](Data& t) { RemoveComponent(t, "Buggy/WheelBack", "HingeJoint"); }, "_leftWheel"},
      {"a driven vehicle without its motorised wheel", "Subjects/02/00_Driving",
       [](Data& t) { RemoveMember(ComponentIn(t, "", "ControllableVehicle"), "_leftWheel"); }, "_leftWheel"},
      {"a bow without a shot body", "Subjects/04/00_Crouching",
       [](Data& t) { RemoveMember(ComponentIn(t, "", "BowShooter"), "_rigidbodyToShoot"); }, "_rigidbodyToShoot"},
      {"a bow without its pull line", "Subjects/04/00_Crouching",
       [](Data& t) { RemoveComponent(t, "", "LineRenderer"); }, "LineRenderer"},
      {"a rocket with nothing to push", "Subjects/03/00_Standing",
       [](Data& t) { ComponentIn(t, "", "RocketEngine").set("_forcePoints", Data::MakeArray()); }, "_forcePoints"},
      {"dynamite without its charge", "Subjects/05/00_Sitting",
       [](Data& t) { RemoveMember(ComponentIn(t, "", "DynamiteClicker"), "_templateExplosion"); }, "_templateExplosion"},
      {"a teleport without its craft", "Subjects/06/00_Standing",
       [](Data& t) { RemoveMember(ComponentIn(t, "", "SubjectStatistic"), "vehicle"); }, "vehicle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto real = Resources::Load(c.resource, error);
    // Shows that the unedited template is accepted; without this a wrong resource name could pass
    // for a refusal.
    ASSERT_TRUE(real) << error;
    Data data = real->data();
    c.edit(data);
    auto broken = Template::FromData(std::move(data), c.resource, error);
    EXPECT_FALSE(broken);
    // Both names are required in the message, so that it leads to the template as well as to the
    // field.
    EXPECT_NE(error.find(c.resource), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

// The flat start of every level, every pose: nothing of the subject reaches below the ground it is
// placed on (a body placed inside the ground is shot out of it at the launch).
TEST_F(VehicleTemplateTest, EveryPoseStandsOnTheStartOfEveryLevelWithoutSinkingIntoIt) {
  // Only the Level layer is searched, so the ray finds the ground and not something standing on
  // it.
  const unsigned ground = Layers::Mask({"Level"});
  const int levels = gm().LevelsAmount(), vehicles = gm().SubjectsAmount();
  // With no levels the loops would check nothing and the test would pass.
  ASSERT_GT(levels, 0);
  for (int level = 0; level < levels; ++level) {
    for (int vehicle = 0; vehicle < vehicles; ++vehicle) {
      const int poses = static_cast<int>(gm().allPosesList.at(vehicle).size());
      for (int pose = 0; pose < poses; ++pose) {
        SCOPED_TRACE(fmt::format("level {} vehicle {} pose {}", level, vehicle, pose));
        Place(vehicle, level, pose);
        const Vec2 start = subject().transform().position().xy();
        // The ray starts 0.5 above the start point and is 3 long, so it finds ground down to 2.5
        // below that point. Starting higher keeps a start point lying exactly on the surface from
        // being missed.
        const RaycastHit floor = PhysicsWorld::Find(scene())->Raycast(start + Vec2{0, 0.5f}, {0, -1}, 3, ground);
        ASSERT_TRUE(floor) << "no ground under the start point";
        for (const Collider* c : subject().GetComponentsInChildren<Collider>()) {
          // Triggers aren't pushed apart from the ground, so their reach doesn't matter.
          if (c->isTrigger()) continue;
          // The height under the start point serves for all the subject's colliders, which holds
          // only where the start is flat. With the floor at 1.00, a collider reaching down to
          // 0.985 passes and one reaching 0.97 fails.
          EXPECT_GE(c->bounds().min.y, floor.point.y - 0.02f) << c->object().Path() << " reaches into the ground";
        }
      }
    }
  }
}

// Plays one push of `vehicle` on level 0 through its own control and waits for the statistic window.
class PushTest : public VehicleFixture, public ::testing::WithParamInterface<int> {
 protected:
  // The fill is set between hold and release, with no frame in between, so the launch goes out
  // with exactly this charge.
  void Fire(float fill) {
    FireButton* fire = gm().fireButton.get();
    fire->OnFireButtonHold();
    fire->_radialFillBarImage->SetFillAmount(fill);
    fire->OnFireButtonRelease();
  }
  // Vehicles that share a control share a branch. A new vehicle with another control needs its own
  // case, or it falls to the fire button.
  void Play(int vehicle) {
    switch (vehicle) {
      case Buggy:
      case Motorbike:
        // The key stays down until it is released below; after that the vehicle is left to come to
        // rest by itself.
        Key("Right", true);
        GameSeconds(2.5);
        Key("Right", false);
        break;
      case Jetpack:
      case Balloon: {
        JoystickCanvas& stick = *gm()._canvasJoystick->GetComponentInChildren<JoystickCanvas>(true);
        GameSeconds(0.3);
        // The stick's position is used as screen pixels directly, without ScreenOf, unlike the
        // grip and crate positions below, which are world points.
        const Vec2 c = stick._joystick->transform().position().xy();
        // Pushes up and to the right. The offset (0.5, 0.85) has length 0.99, just inside the
        // stick's radius; with a radius of 100 and a scale of 2 the finger lands 100 right of the
        // centre and 170 above it.
        TouchDown(0, c + Vec2{0.5f, 0.85f} * (stick._moveRadius * stick.ScreenScale()));
        GameSeconds(1.5);
        TouchUp(0, c);
        break;
      }
      case Slingshot:
      case Catapult: {
        // Waits out the bow's pause at the start, with 0.1 s to spare, before touching the grip.
        GameSeconds(BowShooter::kStartPause + 0.1);
        // Read once, before the drag, so that the pull is measured from where the grip rested and
        // not from where the drag takes it.
        const Vec2 grip = Part("Grip").transform().position().xy();
        TouchDown(0, ScreenOf(grip));
        Frame();
        // Pulls 4 units left and 2.5 down in the world. ScreenOf is worked out anew for each
        // touch, so a camera that moves between frames doesn't shift the world point.
        TouchMove(0, ScreenOf(grip + Vec2{-4, -2.5f}));
        Frame();
        TouchUp(0, ScreenOf(grip + Vec2{-4, -2.5f}));
        Frame();
        break;
      }
      case Dynamite:
      case PowderKeg:
        for (Vec2 off : {Vec2{-1.3f, -0.3f}, Vec2{-1.0f, 0.2f}, Vec2{-0.8f, -0.4f}}) {
          // The body's position is read again for each tap, since an earlier tap may have moved
          // it. With the crate at (2, 1) the first tap lands at (0.7, 0.7), to its left.
          const Vec2 at = Body(vehicle == Dynamite ? "Crate" : "Keg").position() + off;
          TouchDown(0, ScreenOf(at));
          Frame();
          TouchUp(0, ScreenOf(at));
          GameSeconds(0.25);
        }
        break;
      // Among the vehicles in the list below, Saucer, Spinner and Rocket come here.
      default:
        Fire(0.8f);
    }
  }
};

TEST_P(PushTest, EndsThePushWithinSecondsThroughItsOwnControl) {
  const int vehicle = GetParam();
  Place(vehicle);
  // Taken before the control is played, so the limits below include the time spent driving,
  // dragging or tapping.
  const double start = GameTime();
  Play(vehicle);
  EXPECT_GE(launches, 1) << "the control started the push";
  while (!Active("Canvases/StatisticMenu") && GameTime() - start < 30) Frame();
  // Stops the test before the summary is printed, as there is no finished push to report.
  ASSERT_TRUE(Active("Canvases/StatisticMenu")) << "no rest within 30 s";
  const GameManager& g = gm();
  std::cout << fmt::format("vehicle {:02d}: push over after {:.1f} s; hits {}, fractures {}, air time {:.2f} s, flips {}, "
                           "vehicle breakings {}\n",
                           vehicle, GameTime() - start, g.recordHitsAmount, g.recordBoneBreakingAmount, g.recordAirtime,
                           g.recordFlipsAmount, g.recordVehicleBreakingAmount);
  // Stricter than the 30 s of the wait: a push of 25 s still prints its figures and then fails
  // here, which shows by how much it was late.
  EXPECT_LT(GameTime() - start, 20) << "a push should be over within seconds";
}

// Indexed by the Vehicle value, so the order must follow that enum and a new vehicle needs an
// entry here. GoogleTest wants unique test names without spaces, hence PowderKeg where the
// catalogue has "Powder keg".
std::string VehicleName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Figure", "Cart",    "Buggy",  "Jetpack",   "Slingshot", "Dynamite", "Saucer",
                                      "Spinner", "Motorbike", "Balloon", "Rocket", "PowderKeg", "Catapult"};
  return names[info.param];
}

// Figure and Cart are not in the list, so they get no push test here.
INSTANTIATE_TEST_SUITE_P(Vehicles, PushTest,
                         ::testing::Values(VehicleFixture::Buggy, VehicleFixture::Jetpack, VehicleFixture::Slingshot,
                                           VehicleFixture::Dynamite, VehicleFixture::Saucer, VehicleFixture::Spinner,
                                           VehicleFixture::Motorbike, VehicleFixture::Balloon, VehicleFixture::Rocket,
                                           VehicleFixture::PowderKeg, VehicleFixture::Catapult),
                         VehicleName);

}  // namespace
