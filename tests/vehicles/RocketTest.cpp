// The jetpack (vehicle 03): thrust, fuel, smoke and pitch under the joystick, and the stops.
#include <cmath>

#include "Scripts/ActiveControl.h"
#include "Scripts/Controls/FillBarCanvas.h"
#include "Scripts/Controls/JoystickCanvas.h"
#include "Scripts/GameManager.h"
#include "Scripts/Items/JetpackExplosion.h"
#include "Scripts/Vehicle Additions/RocketEngine.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace hurtle;

namespace {

// Flies the jetpack and checks fuel, smoke, sound pitch and the ways the engine stops. Some tests
// touch the real joystick, which then reports to the engine frame by frame; others hide it with
// TakeOverTheStick and call JoystickMoving themselves, so that no second report overwrites theirs.
// A report stores the direction and sets the pitch, while the physics steps between reports apply
// the thrust. Once _jetpackIsActive is false, a further report brings no thrust back.
class RocketTest : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Place(Jetpack);
  }
  RocketEngine& engine() const { return Get<RocketEngine>(); }
  JoystickCanvas& stick() const { return *gm()._canvasJoystick->GetComponentInChildren<JoystickCanvas>(true); }
  Vec2 Centre() const { return stick()._joystick->transform().position().xy(); }
  // The radius is scaled to the screen because touches are given in screen units; Centre plus this
  // distance is a full push of the stick.
  float Move() const { return stick()._moveRadius * stick().ScreenScale(); }
  float Fill() const { return gm()._canvasFillBar->GetComponentInChildren<FillBarCanvas>(true)->_fillBarImage->fillAmount; }
  bool Smoking() const { return engine()._particleEngineSmoke->isPlaying(); }
  void StickUp() {
    // Waits until the joystick's grace time has passed, with 0.05 s to spare, before touching it.
    GameSeconds(JoystickCanvas::kGraceTime + 0.05);
    TouchDown(0, Centre() + Vec2{0, Move()});
    Frame();
  }
  /// Steers by hand: the joystick is hidden so only the test reports.
  void TakeOverTheStick() {
    gm().EnableSubjectControl(ActiveControl::empty, 0);
    Frame();
    // A fatal assertion in a helper returns only from the helper, so the calling test would still
    // go on after a failure here.
    ASSERT_FALSE(gm()._canvasJoystick->activeSelf());
  }
};

TEST_F(RocketTest, UntouchedReportsBeforeTheFirstTouchStartNothing) {
  // Twenty frames give the joystick time to send reports without a touch; none of them may count
  // as a start.
  Frames(20);
  ASSERT_TRUE(Active("Canvases/Joystick"));
  EXPECT_TRUE(Active("Canvases/FillBar")) << "the fuel shows while the rocket waits";
  EXPECT_FLOAT_EQ(Fill(), 1.f);
  EXPECT_FALSE(engine()._startedMoving);
  EXPECT_EQ(launches, 0);
  EXPECT_FLOAT_EQ(Pitch("rocket_loop_01"), 1.f);
  EXPECT_FALSE(Smoking());
  EXPECT_FALSE(Playing("rocket_loop_01"));
  EXPECT_EQ(Body("Ragdoll/UpperTorso").bodyType(), BodyType::Kinematic);
}

TEST_F(RocketTest, TheFirstTouchStartsThePushAndFuelBurnsOnlyWhileTouched) {
  StickUp();
  EXPECT_TRUE(engine()._startedMoving);
  EXPECT_EQ(launches, 1);
  EXPECT_TRUE(Playing("rocket_loop_01"));
  EXPECT_TRUE(Smoking());
  EXPECT_EQ(Body("Ragdoll/UpperTorso").bodyType(), BodyType::Dynamic);
  const float full = engine()._timeFuel;
  const float before = engine()._flightTimer;
  EXPECT_LT(before, full) << "the first touched frame burns too";
  float burnt = 0;
  // Adds up the real length of each frame, so the expected fuel holds whatever the frame length
  // is.
  for (int i = 0; i < 20; ++i) {
    Frame();
    burnt += scene().time().deltaTime();
  }
  EXPECT_NEAR(engine()._flightTimer, before - burnt, 1e-4);
  const float left = engine()._flightTimer;
  EXPECT_LT(left, full);
  EXPECT_NEAR(Fill(), left / full, 1e-5);
  TouchUp(0, Centre());
  // The release gets two frames to pass from the joystick to the engine before the fuel level is
  // recorded as settled.
  Frame();
  Frame();
  const float kept = engine()._flightTimer;
  Frames(30);
  EXPECT_FLOAT_EQ(engine()._flightTimer, kept) << "released, the stick keeps its fuel";
  EXPECT_FALSE(Smoking());
  EXPECT_FLOAT_EQ(Pitch("rocket_loop_01"), 1.f);
  EXPECT_EQ(launches, 1);
}

TEST_F(RocketTest, TheReportThatEmptiesTheTankStopsTheEngineInThatFrame) {
  StickUp();
  // Leave a little more than one frame of fuel.
  engine()._flightTimer = 1.5f * scene().time().deltaTime();
  // The tank holds 1.5 frames of fuel: this frame leaves 0.5, so the engine still runs, and the
  // next one takes it to -0.5 and stops it.
  Frame();
  ASSERT_TRUE(engine()._jetpackIsActive);
  const float lastShown = Fill();
  EXPECT_GT(lastShown, 0.f);
  Frame();
  EXPECT_LE(engine()._flightTimer, 0.f);
  EXPECT_FALSE(engine()._jetpackIsActive);
  EXPECT_FLOAT_EQ(Fill(), lastShown) << "the fill bar is not updated in the frame the fuel runs out";
  EXPECT_FALSE(Active("Canvases/FillBar"));
  Frame();
  EXPECT_FALSE(Active("Canvases/Joystick"));
  EXPECT_FALSE(Smoking());
  // No more thrust: the next physics steps leave the torso to gravity.
  const Vec2 v = Body("Ragdoll/UpperTorso").velocity();
  // A full upward report sent straight to the stopped engine must have no effect; the margin of
  // 0.5 leaves room for small pushes from other bodies, not for thrust.
  engine().JoystickMoving({0, 1}, true);
  Frame();
  EXPECT_LT(Body("Ragdoll/UpperTorso").velocity().y, v.y + 0.5f);
}

TEST_F(RocketTest, StopsForGoodWhenTheJetpackBreaksOffAndThenExplodes) {
  StickUp();
  Frames(5);
  Part("Jetpack").GetComponent<FixedJoint>()->SetBreakForce(0);
  Frame();
  EXPECT_FALSE(engine()._jetpackIsActive) << "the connection tester stops the engine";
  Frame();
  EXPECT_FALSE(Active("Canvases/Joystick"));
  EXPECT_TRUE(Active("Subject/Jetpack/Tank"));
  // The delay is read from the component, so the test follows the template's value; the extra 0.1
  // s carries it past the moment of the explosion.
  GameSeconds(Part("Jetpack").GetComponent<JetpackExplosion>()->_timeAfterDisconnectionToExplode + 0.1);
  EXPECT_FALSE(Active("Subject/Jetpack/Tank")) << "the loose jetpack blows up";
  EXPECT_FALSE(engine()._jetpackIsActive);
}

TEST_F(RocketTest, AnExplodingJetpackStopsTheEngine) {
  StickUp();
  Frames(3);
  // No frame runs between this call and the checks, so the engine and its smoke must stop within
  // the call itself.
  Part("Jetpack").GetComponent<JetpackExplosion>()->ExplodeSelf();
  EXPECT_FALSE(engine()._jetpackIsActive);
  EXPECT_FALSE(Smoking());
}

TEST_F(RocketTest, SidewaysThrustIsDividedAgainAtEveryStepUntilTheNextReport) {
  TakeOverTheStick();
  engine().JoystickMoving({1, 0.5f}, true);
  ASSERT_TRUE(engine()._compensateGravity);
  const std::int64_t steps = scene().time().stepCount();
  // One long frame is needed because the division happens per physics step; with a report before
  // each step it would never add up.
  host->Frame(0.1);  // several physics steps, no report between them
  const auto n = static_cast<int>(scene().time().stepCount() - steps);
  ASSERT_GE(n, 3);
  // Each step divides x by _compensateAmount once more, so n steps leave 1 / amount^n. With an
  // amount of 2 and 3 steps, x would go 1, 0.5, 0.25, 0.125, while y keeps its 0.5.
  EXPECT_FLOAT_EQ(engine()._direction.x, std::pow(1.f / engine()._compensateAmount, static_cast<float>(n)));
  EXPECT_FLOAT_EQ(engine()._direction.y, 0.5f);
  engine().JoystickMoving({1, 0.5f}, true);
  EXPECT_FLOAT_EQ(engine()._direction.x, 1.f) << "a report brings a fresh vector";
}

TEST_F(RocketTest, StraightUpThrustIsTheSameWithOrWithoutTheCompensation) {
  // Every flight starts a new game with the same argument and a new jetpack, so two flights differ
  // only in direction and flag. The flag is set after placing because each placement brings a new
  // engine.
  auto fly = [this](Vec2 d, bool compensate) {
    StartGame(11);
    Place(Jetpack);
    TakeOverTheStick();
    engine()._compensateGravity = compensate;
    for (int i = 0; i < 40; ++i) {
      engine().JoystickMoving(d, true);
      Frame();
    }
    return Body("Ragdoll/UpperTorso").position();
  };
  const Vec2 upWith = fly({0, 1}, true), upWithout = fly({0, 1}, false);
  // Exact equality is possible because the compensation divides only x, and 0 divided stays 0.
  EXPECT_EQ(upWith, upWithout);
  EXPECT_GT(upWith.y, 5.f) << "the jetpack climbs";
  const Vec2 sideWith = fly({0.7f, 0.7f}, true), sideWithout = fly({0.7f, 0.7f}, false);
  EXPECT_LT(sideWith.x, sideWithout.x - 0.1f) << "the compensation weakens the sideways push";
}

TEST_F(RocketTest, ThePitchFollowsTheLargerComponentOfTheStick) {
  TakeOverTheStick();
  // The pitch is 1 plus a third of the component with the larger magnitude, sign included. So
  // {-0.2, 0.6} gives 1 + 0.6 / 3 = 1.2 and {-0.9, 0.3} gives 1 - 0.9 / 3 = 0.7, while an
  // untouched stick gives 1 whatever its direction.
  struct Case {
    Vec2 d;
    bool touched;
    float pitch;
  } cases[] = {{{1, 0}, true, 4.f / 3}, {{0, -1}, true, 2.f / 3}, {{0.5f, 0.5f}, true, 1 + 0.5f / 3},
               {{-0.2f, 0.6f}, true, 1.2f}, {{-0.9f, 0.3f}, true, 0.7f}, {{0.9f, 0.3f}, false, 1.f}};
  for (const Case& c : cases) {
    // The pitch is set inside the report, so no frame is needed before reading it.
    engine().JoystickMoving(c.d, c.touched);
    EXPECT_NEAR(Pitch("rocket_loop_01"), c.pitch, 1e-5) << c.d.x << ", " << c.d.y;
  }
}

}  // namespace
