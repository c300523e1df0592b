// Contact reports: triggers, layers, and reactions that change the world.
#include <cmath>

#include "platform/physics/HingeJoint.h"
#include "tests/physics/PhysicsFixture.h"

namespace hurtle::test {
namespace {

class ContactTest : public PhysicsTest {
 protected:
  // A static trigger area around (0, 2), tagged "Zone".
  SceneObject* Zone() {
    SceneObject* z = Object("Zone", {0, 2});
    z->SetTag("Zone");
    Box(z, {4, 1})->SetTrigger(true);
    return z;
  }
  SceneObject* FallingBall(Vec2 at, const char* tag = "Ragdoll") {
    SceneObject* b = Object("Ball", at);
    b->SetTag(tag);
    Body(b);
    Circle(b, 0.25f);
    return b;
  }
};

TEST_F(ContactTest, TriggerEnterAndLeaveCarryTheTagsOfBothSides) {
  Probe* zone = Listen(Zone());
  SceneObject* ball = FallingBall({0, 5});
  RigidBody* body = ball->GetComponent<RigidBody>();
  Probe* ballProbe = Listen(ball);

  ASSERT_TRUE(StepUntil([&] { return !zone->leaves.empty(); }));
  ASSERT_EQ(zone->enters.size(), 1u);
  EXPECT_EQ(zone->enters[0].tag, "Ragdoll");
  EXPECT_EQ(zone->enters[0].otherObject, ball);
  ASSERT_EQ(zone->leaves.size(), 1u);
  EXPECT_EQ(zone->leaves[0].tag, "Ragdoll");
  EXPECT_LT(zone->enters[0].step, zone->leaves[0].step);
  ASSERT_EQ(ballProbe->enters.size(), 1u);
  EXPECT_EQ(ballProbe->enters[0].tag, "Zone");
  EXPECT_EQ(ballProbe->leaves.size(), 1u);
  // A trigger pushes nothing and is no collision.
  EXPECT_TRUE(zone->begins.empty());
  EXPECT_TRUE(ballProbe->begins.empty());
  const float fallen = 5.f - ball->transform().position().y;
  EXPECT_NEAR(body->velocity().y, -std::sqrt(2 * 9.81f * fallen), 0.3f) << "the ball should fall freely";
}

TEST_F(ContactTest, AnObjectDestroyedInsideATriggerLeavesItWithItsTag) {
  Probe* zone = Listen(Zone());
  SceneObject* ball = FallingBall({0, 2}, "Projectile");
  ball->GetComponent<RigidBody>()->SetGravityScale(0);
  Step(2);
  ASSERT_EQ(zone->enters.size(), 1u);

  ball->Destroy();
  Step(2);
  ASSERT_EQ(zone->leaves.size(), 1u);
  EXPECT_EQ(zone->leaves[0].tag, "Projectile");
  EXPECT_EQ(zone->leaves[0].otherObject, nullptr);
  EXPECT_EQ(zone->leaves[0].other, nullptr);
}

// A restart destroys the old figure at the end of the frame, after the statistic window has let
// every body move again: what waits for its destruction is out of the world from the call on.
TEST_F(ContactTest, AnObjectQueuedForDestructionLeavesTheWorldAtOnceEvenWhenSimulatedAgain) {
  Probe* zone = Listen(Zone());
  Probe* ground = Listen(Ground(0));
  // Held still, as the statistic window holds every body: one inside the zone, one on the ground.
  SceneObject* inZone = FallingBall({0, 2});
  SceneObject* onGround = FallingBall({3, 0.25f});
  for (SceneObject* o : {inZone, onGround}) o->GetComponent<RigidBody>()->SetSimulated(false);
  Step(2);
  ASSERT_TRUE(zone->enters.empty() && ground->begins.empty());

  for (SceneObject* o : {inZone, onGround}) {
    o->Destroy();
    o->GetComponent<RigidBody>()->SetSimulated(true);  // the window's closing lets every body move again
  }
  Step();  // the frame's physics step runs before the objects are gone at its end
  EXPECT_TRUE(zone->enters.empty()) << "an object queued for destruction entered a trigger";
  EXPECT_TRUE(ground->begins.empty()) << "an object queued for destruction touched the ground";
}

TEST_F(ContactTest, LayersThatDoNotCollidePassThroughEachOther) {
  const int ghosts = 9;
  world().SetLayersCollide(ghosts, 0, false);
  Ground(0);
  SceneObject* solid = FallingBall({-1, 1});
  SceneObject* ghost = FallingBall({1, 1});
  ghost->SetLayer(ghosts);
  Step(60);
  EXPECT_NEAR(solid->transform().position().y, 0.25f, 0.02f);
  EXPECT_LT(ghost->transform().position().y, -2.f);

  // Changing an object's layer takes effect from the next step.
  world().SetLayersCollide(ghosts, 0, true);
  SceneObject* late = FallingBall({3, 1});
  late->SetLayer(ghosts);
  Step(10);
  late->SetLayer(0);
  Step(60);
  EXPECT_NEAR(late->transform().position().y, 0.25f, 0.02f);
}

TEST_F(ContactTest, ReactionsMayCreateAndDestroyBodiesCollidersAndJoints) {
  Ground(0);
  SceneObject* anchorObject = Object("Anchor", {5, 5});
  RigidBody* anchor = Body(anchorObject, BodyType::Static);
  SceneObject* hanging = Object("Hanging", {6, 5});
  Body(hanging);
  Box(hanging, {0.3f, 0.3f});
  auto* hinge = hanging->AddComponent<HingeJoint>();
  hinge->SetAnchor({-1, 0});
  hinge->SetConnectedBody(anchor);

  SceneObject* ball = FallingBall({0, 2});
  Probe* probe = Listen(ball);
  SceneObject* spawned = nullptr;
  probe->onBegin = [&](const Collision&) {
    if (spawned) return;
    // Everything at once: the ball's own body and shape go, a new body with a shape and a joint
    // comes, an existing joint goes.
    ball->GetComponent<RigidBody>()->Destroy();
    ball->GetComponent<Collider>()->Destroy();
    hinge->Destroy();
    spawned = Object("Spawned", {0, 3});
    RigidBody* b = Body(spawned);
    Circle(spawned, 0.25f);
    auto* j = spawned->AddComponent<HingeJoint>();
    j->SetAnchor({0, 1});
    j->SetConnectedBody(nullptr);
    (void)b;
  };
  ASSERT_TRUE(StepUntil([&] { return spawned != nullptr; }));
  Step(100);
  EXPECT_EQ(ball->GetComponent<RigidBody>(), nullptr);
  // The joint on the hanging box went at once: the box fell.
  EXPECT_LT(hanging->transform().position().y, 1.f);
  // The new body hangs on its new joint below the pin.
  EXPECT_NEAR(spawned->transform().position().y, 3.f, 0.05f);
  EXPECT_TRUE(spawned->GetComponent<HingeJoint>()->active());
}

}  // namespace
}  // namespace hurtle::test
