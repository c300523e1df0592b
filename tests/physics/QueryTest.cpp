// Queries: overlap circle, point and ray, and the contacts of one body.
#include "tests/physics/PhysicsFixture.h"

namespace hurtle::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  // Shapes around the origin on various layers, and the cases that must never be found.
  void SetUp() override {
    world().SetGravity({0, 0});
    a = Make("A", {0, 0}, 0);
    ignored = Make("Ignored", {0.5f, 0}, Layers::kIgnoreQueries);
    c = Make("C", {-0.5f, 0}, 8);
    trigger = Make("Trigger", {0, 0.5f}, 0);
    trigger->GetComponent<Collider>()->SetTrigger(true);
    Make("Far", {10, 0}, 0);
    Make("Inactive", {0, -0.5f}, 0)->SetActive(false);
    Make("Disabled", {0.2f, 0.2f}, 0)->GetComponent<Collider>()->SetEnabled(false);
    Make("Resting", {-0.2f, -0.2f}, 0)->GetComponent<RigidBody>()->SetSimulated(false);
  }
  SceneObject* Make(const char* name, Vec2 at, int layer) {
    SceneObject* o = Object(name, at);
    o->SetLayer(layer);
    Body(o, BodyType::Kinematic);
    Circle(o, 0.2f);
    return o;
  }
  std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* f : found) out.push_back(f->object().name());
    return out;
  }
  SceneObject *a = nullptr, *ignored = nullptr, *c = nullptr, *trigger = nullptr;
};

TEST_F(QueryTest, OverlapCircleHonoursTheMaskAndSkipsWhatIsNotInPlay) {
  struct Case {
    std::uint32_t mask;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {PhysicsWorld::kDefaultQueryMask, {"A", "C", "Trigger"}},
      {PhysicsWorld::kAllLayers, {"A", "Ignored", "C", "Trigger"}},
      {1u << Layers::kIgnoreQueries, {"Ignored"}},
      {1u << 8, {"C"}},
      {0u, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mask);
    EXPECT_EQ(Names(world().OverlapCircle({0, 0}, 1.f, k.mask)), k.expected);
  }
  // Back in play, they are found again, still in creation order.
  scene.Find("Inactive")->SetActive(true);
  scene.Find("Disabled")->GetComponent<Collider>()->SetEnabled(true);
  scene.Find("Resting")->GetComponent<RigidBody>()->SetSimulated(true);
  EXPECT_EQ(Names(world().OverlapCircle({0, 0}, 1.f)),
            (std::vector<std::string>{"A", "C", "Trigger", "Inactive", "Disabled", "Resting"}));
}

TEST_F(QueryTest, PointAndRayFindTheFirstShapeInTheirWay) {
  // The bow's grab: a ray without direction is a point query.
  EXPECT_EQ(world().Raycast({-0.5f, 0.1f}, {0, 0}, 100.f).collider, c->GetComponent<Collider>());
  EXPECT_FALSE(world().Raycast({0.5f, 0}, {0, 0}, 100.f)) << "layer 2 is skipped without a mask";
  EXPECT_TRUE(world().Raycast({0.5f, 0}, {0, 0}, 100.f, 1u << Layers::kIgnoreQueries));
  EXPECT_EQ(world().OverlapPoint({0, 0}), a->GetComponent<Collider>());
  EXPECT_EQ(world().OverlapPoint({3, 3}), nullptr);

  // From the left along +x: C is first (A is behind it).
  RaycastHit hit = world().Raycast({-5, 0}, {1, 0}, 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, c->GetComponent<Collider>());
  EXPECT_NEAR(hit.point.x, -0.7f, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.3f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
  EXPECT_FALSE(world().Raycast({-5, 0}, {1, 0}, 4.f)) << "out of reach";
  EXPECT_EQ(world().Raycast({-5, 0}, {1, 0}, 100.f, 1u).collider, a->GetComponent<Collider>());
  // Starting inside a shape hits it at distance 0.
  hit = world().Raycast({0, 0}, {1, 0}, 100.f);
  EXPECT_EQ(hit.collider, a->GetComponent<Collider>());
  EXPECT_EQ(hit.distance, 0.f);
}

TEST_F(QueryTest, ContactsOfABodyAreTheSolidShapesTouchingIt) {
  world().SetGravity({0, -9.81f});
  SceneObject* ground = Ground(-5);
  SceneObject* wheel = Object("Wheel", {3, -3});
  RigidBody* body = Body(wheel);
  Circle(wheel, 0.5f);
  std::vector<Collider*> contacts;
  EXPECT_EQ(body->GetContacts(contacts), 0u);
  Step(60);
  ASSERT_EQ(body->GetContacts(contacts), 1u);
  EXPECT_EQ(contacts[0], ground->GetComponent<Collider>());
  EXPECT_EQ(contacts[0]->tag(), "Ground");
  body->SetVelocity({0, 10});
  Step(5);
  EXPECT_EQ(body->GetContacts(contacts), 0u);
}

}  // namespace
}  // namespace hurtle::test
