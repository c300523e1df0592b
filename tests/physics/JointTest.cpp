// Joints: hinge limits and motors, breaking, and joints that cannot be made.
#include <cmath>

#include "platform/physics/DistanceJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/WheelJoint.h"
#include "tests/physics/PhysicsFixture.h"

namespace hurtle::test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  // A hinge on `o` at its local `anchor`, to `to` (nullptr: the world).
  HingeJoint* Hinge(SceneObject* o, RigidBody* to, Vec2 anchor) {
    auto* h = o->AddComponent<HingeJoint>();
    h->SetAnchor(anchor);
    h->SetConnectedBody(to);
    return h;
  }
};

// A torso held in place with a two-part arm sticking out sideways: gravity pulls the arm down
// unless the hinges hold it.
TEST_F(JointTest, HingeLimitsOfZeroHoldTheFigureRigidAndRestoredLimitsLetItSwing) {
  SceneObject* torso = Object("Torso", {0, 5});
  RigidBody* torsoBody = Body(torso, BodyType::Kinematic, 3);
  Box(torso, {0.6f, 1.5f});
  SceneObject* upper = Object("UpperArm", {0.9f, 5});
  Body(upper, BodyType::Dynamic, 1);
  Box(upper, {1, 0.2f});
  SceneObject* lower = Object("Forearm", {1.9f, 5});
  Body(lower, BodyType::Dynamic, 0.7f);
  Box(lower, {1, 0.2f});
  HingeJoint* shoulder = Hinge(upper, torsoBody, {-0.5f, 0});
  HingeJoint* elbow = Hinge(lower, upper->GetComponent<RigidBody>(), {-0.5f, 0});
  for (HingeJoint* h : {shoulder, elbow}) {
    h->SetLimits({0, 0});
    h->SetUseLimits(true);
  }

  Step(100);
  EXPECT_NEAR(shoulder->jointAngle(), 0.f, 1.f);
  EXPECT_NEAR(elbow->jointAngle(), 0.f, 1.f);
  EXPECT_NEAR(lower->transform().position().y, 5.f, 0.05f);

  // Let the whole figure fall onto the ground: still rigid after the impact.
  SceneObject* ground = Ground(0);
  (void)ground;
  torsoBody->SetBodyType(BodyType::Dynamic);
  Step(150);
  EXPECT_NEAR(shoulder->jointAngle(), 0.f, 3.f);
  EXPECT_NEAR(elbow->jointAngle(), 0.f, 3.f);

  // Lift it again and give the limits back: the arm drops.
  torsoBody->SetBodyType(BodyType::Kinematic);
  torso->transform().SetPosition(Vec3{0, 5, 0});
  torso->transform().SetAngle(0);
  upper->transform().SetPosition(Vec3{0.9f, 5, 0});
  upper->transform().SetAngle(0);
  lower->transform().SetPosition(Vec3{1.9f, 5, 0});
  lower->transform().SetAngle(0);
  for (HingeJoint* h : {shoulder, elbow}) h->SetLimits({-120, 120});
  float lowest = 5.f, mostBent = 0.f;
  for (int i = 0; i < 50; ++i) {
    Step();
    lowest = std::min(lowest, lower->transform().position().y);
    mostBent = std::max(mostBent, shoulder->jointAngle());  // the arm turns clockwise: the torso, against it, anticlockwise
  }
  EXPECT_GT(mostBent, 45.f);
  EXPECT_LT(lowest, 4.f);
}

TEST_F(JointTest, MotorDrivesTheWheelAndSwitchedOffTheWheelRollsFree) {
  Ground(0);
  SceneObject* chassis = Object("Chassis", {0, 0.9f});
  RigidBody* chassisBody = Body(chassis, BodyType::Dynamic, 2);
  Box(chassis, {2, 0.3f});
  HingeJoint* wheels[2];
  for (int i = 0; i < 2; ++i) {
    SceneObject* w = Object(i ? "RightWheel" : "LeftWheel", {i ? 0.8f : -0.8f, 0.45f});
    Body(w, BodyType::Dynamic, 0.5f);
    Circle(w, 0.4f)->SetFriction(1.f);
    wheels[i] = Hinge(w, chassisBody, {0, 0});
    wheels[i]->SetMotor({360.f, 1000.f});  // the wheel clockwise against the chassis: rolls to the right
  }
  Step(25);  // settle on the ground with the motors off
  EXPECT_NEAR(chassisBody->velocity().x, 0.f, 0.05f);

  for (HingeJoint* w : wheels) w->SetUseMotor(true);
  Step(100);
  EXPECT_NEAR(wheels[0]->jointSpeed(), 360.f, 10.f);
  // One turn a second of a wheel of radius 0.4.
  const float rolling = 2 * kPi * 0.4f;
  EXPECT_NEAR(chassisBody->velocity().x, rolling, 0.1f * rolling);
  EXPECT_GT(chassis->transform().position().x, 3.f);

  for (HingeJoint* w : wheels) w->SetUseMotor(false);
  Step(50);
  EXPECT_GT(chassisBody->velocity().x, 0.8f * rolling) << "a free wheel should keep rolling";

  // The same motor held at speed 0 brakes: that is what "off" must not do.
  for (HingeJoint* w : wheels) {
    w->SetMotor({0.f, 1000.f});
    w->SetUseMotor(true);
  }
  Step(50);
  EXPECT_LT(std::fabs(chassisBody->velocity().x), 0.1f * rolling);
}

TEST_F(JointTest, MotorSpeedIsInDegreesPerSecond) {
  world().SetGravity({0, 0});
  SceneObject* hub = Object("Hub", {0, 0});
  RigidBody* hubBody = Body(hub, BodyType::Kinematic);
  SceneObject* wheel = Object("Wheel", {0, 0});
  Body(wheel);
  Circle(wheel, 0.5f);
  HingeJoint* hinge = Hinge(wheel, hubBody, {0, 0});
  hinge->SetMotor({90.f, 1000.f});
  hinge->SetUseMotor(true);
  Step(50);  // one second
  EXPECT_NEAR(hinge->jointSpeed(), 90.f, 0.5f);
  EXPECT_NEAR(wheel->transform().angle(), -90.f, 3.f);  // the hub turns +90 against the wheel
}

enum class Kind { Distance, Hinge, Fixed };

TEST_F(JointTest, WheelJointCarriesTheChassisOnSpringsAndDrivesTheWheel) {
  Ground(0);
  SceneObject* chassis = Object("Chassis", {0, 1});
  RigidBody* chassisBody = Body(chassis, BodyType::Dynamic, 2);
  Box(chassis, {2, 0.3f});
  for (float x : {-0.8f, 0.8f}) {
    SceneObject* w = Object("Wheel", {x, 0.5f});
    RigidBody* wheel = Body(w, BodyType::Dynamic, 0.5f);
    Circle(w, 0.4f)->SetFriction(1.f);
    auto* axle = chassis->AddComponent<WheelJoint>();  // on the chassis, connected to the wheel
    axle->SetAnchor({x, -0.5f});
    axle->SetConnectedBody(wheel);
    axle->SetSuspension({0.7f, 4.f, 90.f});
    axle->SetMotor({-360.f, 1000.f});
    axle->SetUseMotor(true);
  }
  Step(100);
  // Sagged on its springs but carried well clear of the ground, and driven to the right.
  EXPECT_GT(chassis->transform().position().y, 0.7f);
  EXPECT_LT(chassis->transform().position().y, 1.f);
  EXPECT_NEAR(chassisBody->velocity().x, 2 * kPi * 0.4f, 0.3f);
  EXPECT_NEAR(chassis->GetComponent<WheelJoint>()->jointSpeed(), -360.f, 20.f);
}

struct BreakCase {
  const char* name;
  Kind kind;
  float forceLimit, torqueLimit;
  bool breaks;
};

class JointBreakTest : public JointTest, public ::testing::WithParamInterface<BreakCase> {};

// A 1 kg weight held still by one joint to the world: the rod of the distance joint and the pin of
// the hinge carry its weight (9.81) as force; the weld, 1 unit to the side, carries 9.81 as torque.
TEST_P(JointBreakTest, OverTheLimitBreaksOnceAndIsReportedOnce) {
  const BreakCase& c = GetParam();
  SceneObject* weight = Object("Weight", {1, 5});
  RigidBody* body = Body(weight, BodyType::Dynamic, 1);
  Box(weight, {0.2f, 0.2f});
  Probe* probe = Listen(weight);
  Joint* joint = nullptr;
  switch (c.kind) {
    case Kind::Distance:
      joint = weight->AddComponent<DistanceJoint>();
      joint->SetAutoConfigureConnectedAnchor(false);
      joint->SetConnectedAnchor({1, 6});  // a world point 1 above
      break;
    case Kind::Hinge:
      joint = weight->AddComponent<HingeJoint>();
      break;
    case Kind::Fixed:
      joint = weight->AddComponent<FixedJoint>();
      joint->SetAnchor({-1, 0});
      break;
  }
  joint->SetBreakForce(c.forceLimit);
  joint->SetBreakTorque(c.torqueLimit);
  Ref<Joint> handle = joint;

  Step(60);
  if (!c.breaks) {
    EXPECT_TRUE(probe->breakForces.empty());
    ASSERT_TRUE(handle);
    EXPECT_TRUE(joint->active());
    EXPECT_NEAR(weight->transform().position().y, 5.f, 0.05f) << "the joint should still hold the weight";
    EXPECT_NEAR(joint->reactionForce().Length(), 9.81f, 0.5f);
    return;
  }
  ASSERT_EQ(probe->breakForces.size(), 1u);
  EXPECT_GT(probe->breakForces[0].Length(), 5.f) << "the joint should still be readable in its report";
  EXPECT_FALSE(handle) << "a broken joint is destroyed";
  EXPECT_LT(weight->transform().position().y, 0.f) << "the weight should have fallen free";
  EXPECT_LT(body->velocity().y, -5.f);
}

INSTANTIATE_TEST_SUITE_P(Limits, JointBreakTest,
                         ::testing::Values(BreakCase{"DistanceOverForce", Kind::Distance, 5, INFINITY, true},
                                           BreakCase{"DistanceUnderForce", Kind::Distance, 20, INFINITY, false},
                                           BreakCase{"HingeOverForce", Kind::Hinge, 5, INFINITY, true},
                                           BreakCase{"HingeUnderForce", Kind::Hinge, 20, INFINITY, false},
                                           BreakCase{"FixedOverTorque", Kind::Fixed, INFINITY, 5, true},
                                           BreakCase{"FixedUnderTorque", Kind::Fixed, INFINITY, 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, JointsThatCannotBeMadeAreLoggedAndLeftOut) {
  SceneObject* anchorObject = Object("Anchor", {0, 0});
  RigidBody* anchor = Body(anchorObject, BodyType::Static);
  {
    ErrorLog log;
    SceneObject* loose = Object("Loose", {1, 0});
    HingeJoint* h = loose->AddComponent<HingeJoint>();
    EXPECT_FALSE(h->active());
    EXPECT_TRUE(log.Contains("Loose")) << "a joint without a body on its object is named in the log";
  }
  {
    ErrorLog log;
    SceneObject* other = Object("Gone", {2, 0});
    RigidBody* gone = Body(other);
    SceneObject* o = Object("Orphan", {1, 0});
    o->SetActive(false);
    Body(o);
    HingeJoint* h = o->AddComponent<HingeJoint>();
    h->SetConnectedBody(gone);
    other->Destroy();
    Step();
    o->SetActive(true);
    EXPECT_FALSE(h->active());
    EXPECT_TRUE(log.Contains("connected body is missing"));
  }
  {
    SceneObject* o = Object("Fine", {1, 0});
    Body(o);
    HingeJoint* h = o->AddComponent<HingeJoint>();
    h->SetConnectedBody(anchor);
    EXPECT_TRUE(h->active());
  }
}

}  // namespace
}  // namespace hurtle::test
