/*
 * Steps a small physics scene and checks that a CollisionRelay passes contacts to the callbacks
 * set on it, and that TestHero::Create gives a figure its relays. The callbacks of the first test
 * append to one list of strings, so the order of events is checked along with their number. The
 * second test inspects the relays right after they are created, without running a frame.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Utils/CollisionRelay.h"
#include "Scripts/Utils/TestHero.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContact.h"
#include "tests/utils/UtilsFixture.h"

using namespace hurtle;

namespace {

class CollisionRelayTest : public UtilsTest {
 protected:
  void SetUp() override {
    UtilsTest::SetUp();
    // Matches the frame length used in Seconds, so a frame carries about one physics step and the
    // stays can be counted against the time at rest.
    scene.time().SetFixedDeltaTime(0.02f);
    PhysicsWorld::Of(scene);
  }
  void Seconds(float s) {
    // The added 0.5 rounds to the nearest whole frame, since 0.02 is not exact in binary and plain
    // truncation could lose one: 2 s gives 100 frames, 0.5 s gives 25.
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) scene.RunFrame(0.02);
  }
  Scene scene;
};

// A ball drops through a trigger zone onto the ground, rests, and is lifted away.
TEST_F(CollisionRelayTest, RelaysEveryReactionWhileItHappens) {
  Spawn(scene, R"({"name": "Ground", "tag": "Ground", "components": [{"type": "BoxCollider", "size": [20, 1]}]})");
  Spawn(scene, R"({"name": "Zone", "position": [0, 3], "components": [{"type": "BoxCollider", "size": [2, 1], "isTrigger": true}]})");
  // The ball's centre starts at y 5, meets the zone at 3.75 (top 3.5 plus radius 0.25), leaves it
  // at 2.25 and comes to rest near 0.75, on the ground's top at 0.5.
  SceneObject* ball = Spawn(scene, R"({"name": "Ball", "position": [0, 5], "components": [
      {"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.25}]})");
  auto* relay = ball->AddComponent<CollisionRelay>();
  std::vector<std::string> events;
  float restingSpeed = -1;
  relay->onColEnter2D = [&](const Collision& c) { events.push_back("enter " + std::string(c.tag)); };
  relay->onColStay2D = [&](const Collision& c) {
    events.push_back("stay " + std::string(c.tag));
    ASSERT_NE(c.otherObject, nullptr);
    EXPECT_EQ(c.otherObject->name(), "Ground");
    // Overwritten by each stay, so after the run it holds the speed of the last reported step,
    // long after the impact.
    restingSpeed = c.relativeSpeed();
  };
  relay->onColExit2D = [&](const Collision& c) { events.push_back("exit " + std::string(c.tag)); };
  relay->onTriggerEnter2D = [&](const TriggerContact& t) { events.push_back("in " + t.otherObject->name()); };
  relay->onTriggerExit2D = [&](const TriggerContact& t) { events.push_back("out " + t.otherObject->name()); };

  Seconds(2);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ((std::vector<std::string>(events.begin(), events.begin() + 3)),
            (std::vector<std::string>{"in Zone", "out Zone", "enter Ground"}));
  const auto stays = std::count(events.begin(), events.end(), "stay Ground");
  EXPECT_GT(stays, 30) << "one a step while resting";
  // The three events checked above come first; everything after them must be a stay, so a resting
  // contact may not flicker between exit and enter.
  EXPECT_EQ(stays, static_cast<long>(events.size()) - 3) << "nothing else while resting";
  EXPECT_LT(restingSpeed, 0.1f);

  events.clear();
  // From y 8 the ball would have to fall to 3.75 to touch the zone again, more than half a second
  // allows from rest, so leaving the ground is the only new event.
  ball->transform().SetPosition(Vec2{0, 8});
  ball->GetComponent<RigidBody>()->SetVelocity({0, 0});
  Seconds(0.5f);
  // Stays are reported as a step begins, so the step that ends the contact may still show it once.
  ASSERT_FALSE(events.empty());
  if (events.front() == "stay Ground") events.erase(events.begin());
  EXPECT_EQ(events, (std::vector<std::string>{"exit Ground"}));
}

TEST_F(CollisionRelayTest, TestHeroRelaysEveryColliderOfTheActiveFigure) {
  SceneObject* figure = Spawn(scene, R"({"name": "Figure", "components": [{"type": "CircleCollider"}], "children": [
      {"name": "Arm", "components": [{"type": "BoxCollider"}]},
      {"name": "Legs", "components": [{"type": "BoxCollider"}, {"type": "CircleCollider"}]},
      {"name": "Spare", "active": false, "components": [{"type": "BoxCollider"}]},
      {"name": "Hat"}]})");
  const std::vector<CollisionRelay*> relays = TestHero::Create(*figure);
  // One relay per collider, not per object: Figure 1, Arm 1 and Legs 2 make 4. Spare has a
  // collider but is inactive, and Hat has none, so neither gets a relay.
  EXPECT_EQ(relays.size(), 4u);
  for (const auto& [path, count] : std::vector<std::pair<std::string, std::size_t>>{
           {"Figure", 1}, {"Figure/Arm", 1}, {"Figure/Legs", 2}, {"Figure/Spare", 0}, {"Figure/Hat", 0}}) {
    const std::vector<CollisionRelay*> on = scene.Find(path)->GetComponents<CollisionRelay>();
    EXPECT_EQ(on.size(), count) << path;
    for (const CollisionRelay* r : on) EXPECT_TRUE(r->onColEnter2D) << path;
  }
}

}  // namespace
