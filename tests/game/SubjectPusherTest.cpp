// The subject pusher on a small subject far away from the level: the launch force, the wheel
// motors, the hinge block and the rest test.
#include <fmt/format.h>

#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Vehicle Additions/MotorStopper.h"
#include "platform/core/Scene.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// One body part without gravity, a hinged arm pinned to the world, an optional direction arrow at 30 degrees and a
// wheel pinned to the world.
std::string ProbeJson(bool arrow, float forceMultiplier = 100) {
  return fmt::format(R"({{"name": "Probe", "components": [{{"type": "SubjectPusher", "ragdoll": "Ragdoll",
      "_headTransform": "Ragdoll/Head", "_partsForPushing": ["Ragdoll/Head:RigidBody"], "_forceMultiplier": {},
      {}"_hingeJoints2D": ["Wheel:HingeJoint"], "_startMotorSpeed": 50, "_wheelSize": 2}}],
    "children": [
      {{"name": "Ragdoll", "children": [
        {{"name": "Head", "tag": "Ragdoll", "components": [{{"type": "RigidBody", "mass": 2, "gravityScale": 0}},
          {{"type": "CircleCollider", "radius": 0.2}}, {{"type": "PartStatistic"}}]}},
        {{"name": "Arm", "position": [0, 5], "components": [{{"type": "RigidBody", "gravityScale": 0}},
          {{"type": "HingeJoint", "useLimits": true, "limits": {{"min": -20, "max": 30}}}}]}}]}},
      {{"name": "Arrow", "active": false, "angle": 30}},
      {{"name": "Wheel", "position": [0, -5], "components": [{{"type": "RigidBody", "mass": 1, "gravityScale": 0}},
        {{"type": "CircleCollider", "radius": 0.3}}, {{"type": "HingeJoint"}}]}}]}})",
                     forceMultiplier, arrow ? R"("_directionArrow": "Arrow", )" : "");
}

class SubjectPusherTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    Frame();
    restId = SubjectPusher::OnZeroRagdollSpeed.Add([this] { ++rests; });
  }
  void TearDown() override {
    SubjectPusher::OnZeroRagdollSpeed.Remove(restId);
    GameFixture::TearDown();
  }
  SubjectPusher& Probe(bool arrow, float forceMultiplier = 100) {
    if (SceneObject* old = scene().Find("Probe")) {
      old->Destroy();
      Frame();
    }
    SceneObject& probe = Spawn(ProbeJson(arrow, forceMultiplier), {1000, 1000, 0});
    Frame();
    return *probe.GetComponent<SubjectPusher>();
  }
  RigidBody& Head() const { return *Find("Probe/Ragdoll/Head").GetComponent<RigidBody>(); }
  HingeJoint& Wheel() const { return *Find("Probe/Wheel").GetComponent<HingeJoint>(); }

  int rests = 0;
  std::uint64_t restId = 0;
};

TEST_F(SubjectPusherTest, ThePartsHangUntilTheLaunch) {
  SubjectPusher& pusher = Probe(true);
  EXPECT_TRUE(Head().isKinematic());
  EXPECT_TRUE(Find("Probe/Wheel").GetComponent<RigidBody>()->isKinematic());
  EXPECT_TRUE(Find("Probe/Arrow").activeSelf());
  pusher.StartAllSubjectActions(1);
  EXPECT_FALSE(Head().isKinematic());
  EXPECT_FALSE(Find("Probe/Wheel").GetComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(Find("Probe/Arrow").activeSelf());
}

TEST_F(SubjectPusherTest, TheLaunchForceGrowsFromHalfToFullWithTheCharge) {
  struct Case {
    float fill, strength;
  };
  for (const Case c : {Case{0, 0.5f}, Case{0.5f, 0.75f}, Case{1, 1}}) {
    SCOPED_TRACE(fmt::format("fill {}", c.fill));
    SubjectPusher& pusher = Probe(true);
    pusher.StartAllSubjectActions(c.fill);
    const float dt = scene().time().fixedDeltaTime();
    Frame(dt);  // one physics step applies the force
    // Along the arrow, with no random part: 100 × strength for one step on 2 kg.
    const float speed = 100 * c.strength * dt / 2;
    EXPECT_NEAR(Head().velocity().x, speed * std::cos(30 * 3.14159265f / 180), 1e-4);
    EXPECT_NEAR(Head().velocity().y, speed * std::sin(30 * 3.14159265f / 180), 1e-4);
  }
}

TEST_F(SubjectPusherTest, WithoutAnArrowTheLaunchGoesForwardAndUpWithARandomPart) {
  for (int push = 0; push < 5; ++push) {
    SubjectPusher& pusher = Probe(false);
    pusher.StartAllSubjectActions(1);
    const float dt = scene().time().fixedDeltaTime();
    Frame(dt);
    const Vec2 v = Head().velocity();
    EXPECT_NEAR(v.y / v.x, 0.4f, 1e-4);
    // (r + 100) with r from -50 to 150, for one step on 2 kg
    EXPECT_GE(v.x, 50 * dt / 2 - 1e-4);
    EXPECT_LE(v.x, 250 * dt / 2 + 1e-4);
  }
}

TEST_F(SubjectPusherTest, TheWheelMotorsCloseInOnTheirTargetUntilStopped) {
  for (int stop = 0; stop < 2; ++stop) {
    SCOPED_TRACE(stop == 0 ? "a strong hit" : "a motor stopper");
    SubjectPusher& pusher = Probe(true);
    pusher.StartAllSubjectActions(1);  // strength 1 on wheels of size 2: target 5000
    EXPECT_TRUE(Wheel().useMotor());
    EXPECT_FLOAT_EQ(Wheel().motor().motorSpeed, 50);
    EXPECT_FLOAT_EQ(Wheel().motor().maxMotorTorque, 100000);
    const float dt = scene().time().fixedDeltaTime();
    Frame(dt);
    EXPECT_NEAR(Wheel().motor().motorSpeed, 50 + (5000 - 50) * dt / 6, 1e-2);
    float previous = Wheel().motor().motorSpeed;
    for (int i = 0; i < 50; ++i) {
      Frame(dt);
      ASSERT_GT(Wheel().motor().motorSpeed, previous);
      ASSERT_LT(Wheel().motor().motorSpeed, 5000);
      previous = Wheel().motor().motorSpeed;
    }
    if (stop == 0) PartStatistic::OnWeakRagdollHit.Invoke();
    else MotorStopper::OnStopperCollide.Invoke();
    EXPECT_FALSE(pusher._canAccelerateMotors);
    EXPECT_FALSE(Wheel().useMotor());
    const float stopped = Wheel().motor().motorSpeed;
    Frames(5, dt);
    EXPECT_EQ(Wheel().motor().motorSpeed, stopped);
  }
}

TEST_F(SubjectPusherTest, HingeLimitsAreBlockedAtZeroAndGivenBack) {
  SubjectPusher& pusher = Probe(true);
  HingeJoint& hinge = *Find("Probe/Ragdoll/Arm").GetComponent<HingeJoint>();
  hinge.SetLimits({-5, 5});
  pusher.RestoreAllHingeLimits();  // nothing was blocked: nothing changes
  EXPECT_FLOAT_EQ(hinge.limits().min, -5);
  EXPECT_FLOAT_EQ(hinge.limits().max, 5);

  pusher.SaveAndBlockAllHingeLimits();
  EXPECT_FLOAT_EQ(hinge.limits().min, 0);
  EXPECT_FLOAT_EQ(hinge.limits().max, 0);
  pusher.RestoreAllHingeLimits();
  EXPECT_FLOAT_EQ(hinge.limits().min, -5);
  EXPECT_FLOAT_EQ(hinge.limits().max, 5);
}

TEST_F(SubjectPusherTest, TheRestIsReportedOnceWhenArmedStillAndNotInAction) {
  struct Case {
    const char* name;
    float speed;       // kept on the body
    int turnEvery;     // frames between reversals of that velocity (0: never)
    float hitAt;       // seconds after the launch, a hit at the weak speed (negative: none)
    double reportAt;   // game seconds after the launch (negative: never)
  };
  const Case cases[] = {
      {"still", 0, 0, -1, 2},
      {"at the stop speed", 0.5f, 0, -1, 2},
      {"just above it", 0.6f, 0, -1, -1},
      {"hit just before the arming", 0, 0, 1.5f, 2.5},
      // A limb jammed between colliders shakes on the spot: a full window after the arming.
      {"shaking on the spot", 2, 1, -1, 3},
      {"swinging wider than a quarter unit", 2, 10, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SubjectPusher& pusher = Probe(true, 0);  // no force: the body stays as the test keeps it
    rests = 0;
    pusher.StartAllSubjectActions(0);
    const double launched = scene().time().time();
    double reported = -1;
    bool hit = false;
    for (int frame = 0; scene().time().time() - launched < 4; ++frame) {
      const bool reversed = c.turnEvery > 0 && (frame / c.turnEvery) % 2 == 1;
      Head().SetVelocity({reversed ? -c.speed : c.speed, 0});
      if (!hit && c.hitAt >= 0 && scene().time().time() - launched >= c.hitAt) {
        Find("Probe/Ragdoll/Head").GetComponent<PartStatistic>()->MakeHit(5);
        hit = true;
      }
      Frame(0.02);
      if (rests && reported < 0) reported = scene().time().time() - launched;
    }
    if (c.reportAt < 0) {
      EXPECT_EQ(rests, 0);
    } else {
      EXPECT_EQ(rests, 1);
      EXPECT_GE(reported, c.reportAt - 1e-6);
      EXPECT_LE(reported, c.reportAt + 0.1);
      EXPECT_FALSE(pusher._canAccelerateMotors);
    }
  }
}

// A figure a level keeps throwing about (kept here above the stop speed for ever) still gets its
// results window: the push ends a minute after the rest test was armed.
TEST_F(SubjectPusherTest, APushThatNeverComesToRestEndsAMinuteAfterTheArming) {
  SubjectPusher& pusher = Probe(true, 0);
  rests = 0;
  pusher.StartAllSubjectActions(0);
  const double launched = scene().time().time();
  double reported = -1;
  while (scene().time().time() - launched < 65) {
    Head().SetVelocity({3, 0});
    Frame(0.02);
    if (rests && reported < 0) reported = scene().time().time() - launched;
  }
  EXPECT_EQ(rests, 1);
  // Armed 2 s after the launch (as in the table above), then a minute.
  EXPECT_NEAR(reported, 2 + SubjectPusher::_longestRestTestSeconds, 0.1);
}

}  // namespace
