// Bodies: impact speeds, body types, the simulated flag, transform sync and refused input.
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace hurtle::test {
namespace {

class BodyTest : public PhysicsTest {};

// The impact speed is read at the start of the step in which the contact begins: the solver of
// that step (or the continuous pass after it) has already stopped the box by the time Box2D
// reports the contact.
class DropTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(DropTest, ImpactSpeedIsSqrtTwoGH) {
  const float h = GetParam(), g = 9.81f;
  SceneObject* ground = Ground(0);
  SceneObject* box = Object("Box", {0, h + 0.5f});
  box->SetTag("Crate");
  Body(box);
  Box(box, {1, 1});
  Probe* boxProbe = Listen(box);
  Probe* groundProbe = Listen(ground);

  ASSERT_TRUE(StepUntil([&] { return !boxProbe->begins.empty(); }));
  const float expected = std::sqrt(2 * g * h);
  ASSERT_EQ(boxProbe->begins.size(), 1u);
  const auto& hit = boxProbe->begins[0];
  // Stepped motion reaches the height a little slower than free fall (half a step's gain in speed,
  // g·dt/2), and the speed is the one at the start of the step of the impact (up to one more
  // step's gain): never above the exact value, never more than two steps' gain below it.
  EXPECT_LE(hit.relativeVelocity.Length(), expected + 0.01f);
  EXPECT_GE(hit.relativeVelocity.Length(), expected - 2 * g * kStep);
  // ...while the box itself was stopped by the solver within that very step.
  EXPECT_LT(std::fabs(box->GetComponent<RigidBody>()->velocity().y), 1.f);
  // Seen from the box, the ground comes up at it.
  EXPECT_NEAR(hit.relativeVelocity.x, 0.f, 1e-3f);
  EXPECT_GT(hit.relativeVelocity.y, 0.f);
  EXPECT_EQ(hit.tag, "Ground");
  EXPECT_GE(hit.points, 1);

  ASSERT_EQ(groundProbe->begins.size(), 1u);
  EXPECT_EQ(groundProbe->begins[0].tag, "Crate");
  EXPECT_NEAR(groundProbe->begins[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);

  // Resting on the ground brings no further reports.
  Step(50);
  EXPECT_EQ(boxProbe->begins.size(), 1u);
  EXPECT_TRUE(boxProbe->ends.empty());
}

INSTANTIATE_TEST_SUITE_P(Heights, DropTest, ::testing::Values(1.f, 5.f, 20.f));

TEST_F(BodyTest, KinematicPartKeepsItsPoseUntilMadeDynamic) {
  Ground(0);
  SceneObject* part = Object("Part", {0, 5}, 30.f);
  RigidBody* body = Body(part, BodyType::Kinematic);
  Box(part, {2, 0.5f});
  SceneObject* ball = Object("Ball", {0.3f, 8});
  Body(ball);
  Circle(ball, 0.3f);
  Probe* probe = Listen(part);

  Step(100);
  EXPECT_FALSE(probe->begins.empty()) << "the ball should have hit the kinematic part";
  EXPECT_EQ(part->transform().position().xy(), (Vec2{0, 5}));
  EXPECT_FLOAT_EQ(part->transform().angle(), 30.f);
  EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(body->angularVelocity(), 0.f);

  body->SetBodyType(BodyType::Dynamic);
  Step(30);
  EXPECT_LT(part->transform().position().y, 4.f);
  EXPECT_LT(body->velocity().y, 0.f);
}

TEST_F(BodyTest, KinematicMoveEndsExactlyOnTheTargetAndPushesWhatIsThere) {
  world().SetGravity({0, 0});
  SceneObject* block = Object("Block", {0, 0});
  RigidBody* body = Body(block, BodyType::Kinematic);
  Box(block, {1, 1});
  SceneObject* ball = Object("Ball", {1.2f, 0});
  RigidBody* ballBody = Body(ball);
  Circle(ball, 0.25f);

  for (int i = 1; i <= 10; ++i) {
    body->MovePosition({0.1f * static_cast<float>(i), 0});
    body->MoveRotation(9.f * static_cast<float>(i));
    Step();
    EXPECT_EQ(block->transform().position().xy(), (Vec2{0.1f * static_cast<float>(i), 0}));
    EXPECT_EQ(block->transform().angle(), 9.f * static_cast<float>(i));
  }
  // The move was a velocity only during its step.
  EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
  EXPECT_GT(ballBody->velocity().x, 0.f) << "the moving block should have pushed the ball";
}

TEST_F(BodyTest, BodyNotSimulatedNeitherMovesNorCollidesAndResumesWithItsVelocity) {
  world().SetGravity({0, 0});
  SceneObject* ball = Object("Ball", {0, 0});
  RigidBody* body = Body(ball);
  Circle(ball, 0.5f);
  body->SetVelocity({5, 0});
  Probe* ballProbe = Listen(ball);
  Step(5);
  body->SetSimulated(false);
  const Vec2 parked = ball->transform().position().xy();

  // A box flies right through where the ball waits.
  SceneObject* box = Object("Box", parked + Vec2{3, 0});
  RigidBody* boxBody = Body(box);
  Box(box, {0.5f, 0.5f});
  boxBody->SetVelocity({-5, 0});
  Probe* boxProbe = Listen(box);
  Step(60);
  EXPECT_EQ(ball->transform().position().xy(), parked);
  EXPECT_LT(box->transform().position().x, parked.x - 2.f) << "the box should have passed";
  EXPECT_NEAR(boxBody->velocity().x, -5.f, 1e-4f);
  EXPECT_TRUE(ballProbe->begins.empty());
  EXPECT_TRUE(boxProbe->begins.empty());
  EXPECT_TRUE(world().OverlapCircle(parked, 0.1f).empty());
  EXPECT_EQ(body->velocity(), (Vec2{5, 0}));

  body->SetSimulated(true);
  Step(10);
  EXPECT_NEAR(ball->transform().position().x, parked.x + 10 * kStep * 5.f, 1e-3f);
}

TEST_F(BodyTest, MovedTransformsMoveTheirBodiesAndChildrenFollowBodies) {
  Ground(0);
  SceneObject* crate = Object("Crate", {0, 0.5f});
  RigidBody* body = Body(crate);
  Box(crate, {1, 1});
  SceneObject* label = Object("Label", {0, 1.5f}, 0.f, crate);
  Step(10);

  // Game code teleports the crate by its transform: the body follows before the next step.
  crate->transform().SetPosition(Vec3{10, 5, 0});
  Step();
  EXPECT_NEAR(body->position().x, 10.f, 1e-4f);
  EXPECT_GT(body->position().y, 4.9f);
  EXPECT_NEAR(label->transform().position().x, 10.f, 1e-4f);
  StepUntil([&] { return !body->IsAwake(); });
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(label->transform().position().y, 1.5f, 0.02f);
}

TEST_F(BodyTest, UnderAMovingBodyAKinematicChildRidesAlongAndADynamicOneKeepsItsPlace) {
  world().SetGravity({0, 0});
  SceneObject* carrier = Object("Carrier", {0, 0});
  RigidBody* carrierBody = Body(carrier);
  Box(carrier, {1, 1});
  // An arrow stuck into the carrier (kinematic, its shape switched off), and a sleeping passenger
  // that is merely parented to it.
  SceneObject* arrow = Object("Arrow", {0.8f, 0}, 0.f, carrier);
  Body(arrow, BodyType::Kinematic);
  Box(arrow, {0.6f, 0.1f})->SetEnabled(false);
  SceneObject* passenger = Object("Passenger", {0, 3}, 0.f, carrier);
  RigidBody* passengerBody = Body(passenger);
  Circle(passenger, 0.3f);
  Step();
  passengerBody->Sleep();
  carrierBody->SetVelocity({5, 0});
  Step(50);
  EXPECT_NEAR(carrier->transform().position().x, 5.f, 0.01f);
  EXPECT_NEAR(arrow->transform().position().x, 5.8f, 0.02f);
  EXPECT_NEAR(arrow->GetComponent<RigidBody>()->position().x, 5.8f, 0.15f) << "its body follows";
  EXPECT_NEAR(passenger->transform().position().x, 0.f, 1e-4f);
  EXPECT_NEAR(passengerBody->position().x, 0.f, 1e-4f);
}

TEST_F(BodyTest, CollidersBelongToTheNearestBodyAboveOrAreStatic) {
  Ground(0);
  // A body whose shape sits on a child object 1 unit below it.
  SceneObject* cart = Object("Cart", {0, 3});
  RigidBody* body = Body(cart);
  SceneObject* foot = Object("Foot", {0, 2}, 0.f, cart);
  Collider* shape = Box(foot, {1, 1});
  // A shape with no body anywhere above it is static, where its object is.
  SceneObject* post = Object("Post", {5, 2});
  Collider* postShape = Box(post, {1, 4});

  EXPECT_EQ(shape->attachedRigidBody(), body);
  EXPECT_EQ(postShape->attachedRigidBody(), nullptr);
  StepUntil([&] { return !body->IsAwake(); });
  // The child's box (centre 1 below the body) rests on the ground.
  EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.02f);
  EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.02f);

  // Moving the static shape's object moves the shape.
  post->transform().SetPosition(Vec3{-5, 2, 0});
  Step();
  EXPECT_EQ(world().OverlapPoint({-5, 2}), postShape);
  EXPECT_EQ(world().OverlapPoint({5, 2}), nullptr);
}

TEST_F(BodyTest, InputThatIsNotFiniteIsRefusedAndChangesNothing) {
  world().SetGravity({0, 0});
  SceneObject* ball = Object("Ball", {1, 2});
  RigidBody* body = Body(ball);
  Circle(ball, 0.5f);
  const float nan = std::nanf(""), inf = INFINITY;
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"velocity", [&] { body->SetVelocity({nan, 0}); }},
      {"angular velocity", [&] { body->SetAngularVelocity(inf); }},
      {"force", [&] { body->AddForce({0, inf}); }},
      {"force", [&] { body->AddForceAtPosition({1, 0}, {nan, 0}); }},
      {"impulse", [&] { body->AddImpulse({nan, nan}); }},
      {"torque", [&] { body->AddTorque(-inf); }},
      {"angular impulse", [&] { body->AddAngularImpulse(nan); }},
      {"position", [&] { body->SetPosition({inf, 0}); }},
      {"move target", [&] { body->MovePosition({0, nan}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ErrorLog log;
    c.call();
    Step(3);
    EXPECT_TRUE(log.Contains(c.what)) << "no log line names the refused " << c.what;
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(body->angularVelocity(), 0.f);
    EXPECT_EQ(ball->transform().position().xy(), (Vec2{1, 2}));
  }
}

}  // namespace
}  // namespace hurtle::test
