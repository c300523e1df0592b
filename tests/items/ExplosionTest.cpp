// Explosions, bombs and the jetpack's self-destruct.
#include <fmt/format.h>

#include "Scripts/GameManager.h"
#include "Scripts/Items/Bomb.h"
#include "Scripts/Items/Explosion.h"
#include "Scripts/Items/JetpackExplosion.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Vehicle Additions/JetpackConnectionTester.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "tests/items/ItemFixture.h"

using namespace hurtle;

namespace {

// An explosion at the origin with its own dynamic body and trigger, seeing every layer.
std::string BlastJson(const std::string& type, const std::string& fields, const std::string& name = "Blast",
                      Vec2 at = {0, 0}) {
  // `fields` is a list of JSON members without a leading comma. The comma is added when the list
  // has content, since a dangling one would break the JSON.
  return fmt::format(R"({{"name": "{}", "position": [{}, {}], "components": [
      {{"type": "RigidBody", "gravityScale": 0}}, {{"type": "CircleCollider", "radius": 0.5, "isTrigger": true}},
      {{"type": "{}", "_applyExplosionMask": "Everything"{}}}]}})",
                     name, at.x, at.y, type, fields.empty() ? "" : ", " + fields);
}

// A bomb as levels place it: a kinematic body, the solid shell first, then the trigger area.
std::string BombJson(const std::string& name, Vec2 at, const std::string& fields) {
  // The collider order matters: the tests read the shell through GetComponent<Collider>(), which
  // has to find it before the trigger. The trigger's radius of 1.5 reaches well past the shell's
  // 0.5, so contact is noticed before anything touches the shell.
  return fmt::format(R"({{"name": "{}", "position": [{}, {}], "components": [
      {{"type": "RigidBody", "bodyType": "Kinematic"}}, {{"type": "CircleCollider", "radius": 0.5}},
      {{"type": "CircleCollider", "radius": 1.5, "isTrigger": true}},
      {{"type": "Bomb", "_applyExplosionMask": "Everything"{}}}]}})",
                     name, at.x, at.y, fields.empty() ? "" : ", " + fields);
}

class ExplosionTest : public ItemFixture {
 protected:
  // Counts each time `e` goes off.
  int& Watch(Explosion& e) {
    // Each counter has its own heap allocation, so the pointer in the handler and the returned
    // reference stay valid when the vector grows. They also outlive the explosion, because
    // TearDown() destroys the scene before the fixture's members go.
    counts.push_back(std::make_unique<int>(0));
    int* n = counts.back().get();
    e.OnExploded.Add([n] { ++*n; });
    return *n;
  }
  std::vector<std::unique_ptr<int>> counts;
};

TEST_F(ExplosionTest, PushesEveryBodyAwayByTheDirectionRule) {
  SceneObject* blast = Spawn(BlastJson("Explosion", ""));
  struct Case {
    const char* what;
    Vec2 at;
    Vec2 velocity;  // after the blast, mass 1, force 14.5
  };
  // 14.5 * 0.7071 gives 10.25, the sideways speed of a unit mass pushed along a level direction.
  const float side = 14.5f * 0.70710678f;
  // For the 20 degree case the direction is (0.940, 0.342). Shortening x alone gives (9.63, 4.96),
  // so the result is no longer a vector of length 14.5.
  const float c20 = std::cos(20 / kDegPerRad), s20 = std::sin(20 / kDegPerRad);
  const Case cases[] = {
      {"at the centre: stopped, not pushed", {0, 0}, {0, 0}},
      {"straight above: full impulse up", {0, 2}, {0, 14.5f}},
      {"level to the right: 0.7071 sideways", {2, 0}, {side, 0}},
      {"level to the left", {-3, 0}, {-side, 0}},
      {"straight below: full impulse down", {0, -2}, {0, -14.5f}},
      {"45 degrees up: unchanged", {1, 1}, {side, side}},
      {"20 degrees up: x flattened, y kept", {2 * c20, 2 * s20}, {14.5f * c20 * 0.70710678f, 14.5f * s20}},
  };
  std::vector<RigidBody*> bodies;
  for (const Case& c : cases) bodies.push_back(&Get<RigidBody>(Ball(c.at)));
  Frame();
  // The old speed shows that the blast replaces velocity instead of adding to it; otherwise the
  // body straight above would end at (3, 17.5). It is set after the frame and no step follows
  // before the blast, so the bodies are still exactly where the table puts them.
  for (RigidBody* b : bodies) b->SetVelocity({3, 3});
  auto& own = Get<RigidBody>(blast);
  // This small speed would become zero if the explosion treated its own body like the one at its
  // centre.
  own.SetVelocity({0.5f, 0});

  Get<Explosion>(blast).ExplodeSelf();

  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_NEAR(bodies[i]->velocity().x, cases[i].velocity.x, 1e-3f);
    EXPECT_NEAR(bodies[i]->velocity().y, cases[i].velocity.y, 1e-3f);
  }
  EXPECT_NEAR(own.velocity().x, 0.5f, 1e-5f) << "the explosion's own body is left alone";
}

TEST_F(ExplosionTest, ImpulseScalesWithMassOnlyWhenAsked) {
  for (bool countMass : {false, true}) {
    SCOPED_TRACE(countMass ? "_countObjectMass" : "plain");
    // fmt writes a bool as true or false, which is also valid JSON.
    SceneObject* blast = Spawn(BlastJson("Explosion", fmt::format(R"("_countObjectMass": {})", countMass)));
    auto& heavy = Get<RigidBody>(Ball({0, 2}, "Untagged", 4));
    Frame();
    Get<Explosion>(blast).ExplodeSelf();
    // With mass 4 the plain impulse gives 14.5 / 4 = 3.625. When mass is counted the impulse grows
    // fourfold, so the speed is 14.5 again.
    EXPECT_NEAR(heavy.velocity().y, countMass ? 14.5f : 14.5f / 4, 1e-3f);
    // Both objects must be gone before the next round, or the second blast would also meet the
    // first ball and explosion.
    blast->Destroy();
    heavy.object().Destroy();
    Frame();
  }
}

TEST_F(ExplosionTest, RandomDirectionsStayWithinTheirAngles) {
  // 90..90 degrees clockwise from up is +x, which the flat-direction rule then shortens.
  SceneObject* blast = Spawn(BlastJson("Explosion", R"("_randomizeExplodeDirectionForce": true,
      "_minRandomizeAngle": 90, "_maxRandomizeAngle": 90)"));
  // The ball stands straight above, so a push that followed its position would send it up. Moving
  // sideways at 10.25 proves that the random angle replaces that direction.
  auto& above = Get<RigidBody>(Ball({0, 2}));
  Frame();
  Get<Explosion>(blast).ExplodeSelf();
  EXPECT_NEAR(above.velocity().x, 14.5f * 0.70710678f, 1e-3f);
  EXPECT_NEAR(above.velocity().y, 0, 1e-3f);
}

// No mask field is given here. Damage and chaining are switched on and all three targets lie at
// distance 1, so the empty mask alone has to keep them untouched, while sound, animation and
// object switching still happen.
TEST_F(ExplosionTest, AnEmptyMaskTouchesNothingButStillGoesOff) {
  const char* graph = R"({"parameters": {"Explode": false}, "entry": "Idle", "states": {"Idle": {}}})";
  SceneObject* blast = Spawn(fmt::format(R"({{"name": "Blast", "position": [1, 1], "components": [
      {{"type": "Animator", "graph": {}}},
      {{"type": "Explosion", "_explosionSoundName": "explosion_01", "_explosionAnimator": ":Animator",
        "_bombObject": "Bomb", "_explosionObject": "Effect", "_minDamage": 10, "_maxDamage": 12,
        "_explodeOtherExplosive": true, "_explodeThisType": true}}],
      "children": [{{"name": "Bomb"}}, {{"name": "Effect", "position": [5, 5]}}]}})",
                                         graph));
  auto& ball = Get<RigidBody>(Ball({1, 2}));
  SceneObject* part = Part({2, 1});
  SceneObject* other = Spawn(BlastJson("Explosion", "", "Other", {0, 1}));
  Frame();
  // A blast that reached the ball would first wipe out this speed, so keeping it shows that the
  // ball was skipped altogether.
  ball.SetVelocity({1, 0});
  auto& e = Get<Explosion>(blast);
  int& goneOff = Watch(e);
  int& otherGoneOff = Watch(Get<Explosion>(other));

  e.ExplodeSelf();
  // The wait gives a chained explosion time to go off, so that the zero count below means
  // something.
  Seconds(0.5f);

  EXPECT_EQ(goneOff, 1);
  EXPECT_TRUE(Playing("explosion_01"));
  EXPECT_TRUE(Get<Animator>(blast).GetBool("Explode"));
  EXPECT_FALSE(blast->Find("Bomb")->activeSelf());
  // The effect starts out at 5 and has to be moved to the explosion's own x of 1.
  EXPECT_NEAR(blast->Find("Effect")->transform().position().x, 1, 1e-5f);
  EXPECT_NEAR(ball.velocity().x, 1, 1e-5f);
  EXPECT_TRUE(Hits().empty());
  EXPECT_FALSE(Get<PartStatistic>(part).ActionStarted());
  EXPECT_EQ(otherGoneOff, 0);
}

// The accepted range starts at 10 and ends higher. Equal bounds, a negative minimum and a reversed
// pair each switch damage off.
TEST_F(ExplosionTest, HurtsBodyPartsOnlyWithinAProperDamageRange) {
  struct Case {
    float min, max;
    bool hurts;
  } cases[] = {{10, 12, true}, {11, 11, false}, {-1, 12, false}, {12, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("damage {}..{}", c.min, c.max));
    // The list belongs to the game manager and would carry hits from one round into the next.
    gm->allDamagesPerPush.clear();
    SceneObject* blast = Spawn(BlastJson("Explosion", fmt::format(R"("_minDamage": {}, "_maxDamage": {})", c.min, c.max)));
    // One part with a single collider, one with two on its object: each is hurt once.
    SceneObject* one = Part({1, 0});
    SceneObject* two = Spawn(R"({"name": "Torso", "tag": "Ragdoll", "position": [-1, 0], "components": [
        {"type": "RigidBody", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.3},
        {"type": "BoxCollider", "size": [0.4, 0.8]}, {"type": "PartStatistic"}]})");
    Frame();
    Get<Explosion>(blast).ExplodeSelf();
    // The scene holds three part colliders on two objects, so two hits mean that damage is dealt
    // per object and not per collider.
    ASSERT_EQ(Hits().size(), c.hurts ? 2u : 0u);
    for (float v : Hits()) {
      EXPECT_GE(v, c.min);
      EXPECT_LE(v, c.max);
    }
    EXPECT_EQ(Get<PartStatistic>(one).ActionStarted(), c.hurts);
    EXPECT_EQ(Get<PartStatistic>(two).ActionStarted(), c.hurts);
    for (SceneObject* o : {blast, one, two}) o->Destroy();
    Frame();
  }
}

TEST_F(ExplosionTest, ChainsRunOnTheGameManagerAfterThePause) {
  // The pause of 0.5 s is bracketed by the two waits below: nothing at 0.4 s, one explosion by 0.6
  // s.
  SceneObject* a = Spawn(BombJson("A", {0, 0}, R"("_explodeOtherExplosive": true, "_pauseBeforeExplodeOthersExplosive": 0.5)"));
  // A sets `_explodeOtherExplosive` without `_explodeThisType`. B and E are both 2 away, so their
  // type makes the difference and not their distance.
  SceneObject* sameType = Spawn(BombJson("B", {2, 0}, ""));
  SceneObject* otherType = Spawn(BlastJson("Explosion", "", "E", {-2, 0}));
  Frame();
  int& aOff = Watch(Get<Bomb>(a));
  int& bOff = Watch(Get<Bomb>(sameType));
  int& eOff = Watch(Get<Explosion>(otherType));

  Get<Bomb>(a).ExplodeSelf();
  a->SetActive(false);  // the chain must not depend on the first bomb staying around
  Seconds(0.4f);
  EXPECT_EQ(eOff, 0) << "not before the pause";
  Seconds(0.2f);
  EXPECT_EQ(eOff, 1) << "set off once, though it has a body and a trigger in range";
  EXPECT_EQ(bOff, 0) << "a bomb does not set off a bomb unless _explodeThisType";
  EXPECT_EQ(aOff, 1) << "never chained to itself";
}

TEST_F(ExplosionTest, ABombWithoutTagsOnlyGoesOffByAnotherExplosion) {
  SceneObject* trigger = Spawn(BombJson("A", {0, 0}, R"("_explodeOtherExplosive": true, "_explodeThisType": true)"));
  SceneObject* untagged = Spawn(BombJson("B", {4, 0}, ""));
  Frame();
  int& bOff = Watch(Get<Bomb>(untagged));
  // The part is 0.8 from B, inside its trigger radius of 1.5, so contact does take place and the
  // empty tag list is what keeps B quiet.
  Part({4.8f, 0});
  Frames(3);
  EXPECT_EQ(bOff, 0) << "an empty tag list never goes off by contact";

  // A sets `_explodeThisType`, so this bomb may set off another bomb, and B needs no tags for
  // that.
  Get<Bomb>(trigger).ExplodeSelf();
  Frames(2);
  EXPECT_EQ(bOff, 1);
}

TEST_F(ExplosionTest, AChainedExplosionThatDiedOrWasHiddenStaysQuiet) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "hidden");
    SceneObject* a = Spawn(BlastJson("Explosion", R"("_explodeOtherExplosive": true, "_pauseBeforeExplodeOthersExplosive": 0.5)"));
    SceneObject* target = Spawn(BombJson("Target", {2, 0}, ""));
    Frame();
    int& off = Watch(Get<Bomb>(target));
    Get<Explosion>(a).ExplodeSelf();
    // The target is removed after the blast has gone off but before the 0.5 s pause ends. The
    // chained step therefore has to check again that its target still exists and is active.
    if (destroy) target->Destroy();
    else target->SetActive(false);
    Seconds(1);
    EXPECT_EQ(off, 0);
    a->Destroy();
    // A target destroyed earlier is already gone after the wait, so its pointer may be used here
    // only in the hidden case.
    if (!destroy) target->Destroy();
    Frame();
  }
}

TEST_F(ExplosionTest, ABombGoesOffOnceByContactUntilEnabledAgain) {
  SceneObject* bomb = Spawn(BombJson("Bomb", {0, 0}, R"("_explosionTags": ["Device", "Ragdoll"], "_explosionSoundName": "explosion_01")"));
  Frame();
  auto& b = Get<Bomb>(bomb);
  int& off = Watch(b);

  // The ball is at distance 1, inside the trigger, so its tag is what keeps the bomb from going
  // off.
  Ball({0, 1}, "Untagged");
  Frames(2);
  EXPECT_EQ(off, 0) << "an untagged object does nothing";

  Part({1, 0});
  Frames(2);
  EXPECT_EQ(off, 1);
  EXPECT_TRUE(Playing("explosion_01"));
  EXPECT_TRUE(b._bombExploded);
  EXPECT_FALSE(bomb->GetComponent<Collider>()->enabled()) << "the solid shell goes off";
  // The explosion switches the shell off but must not turn a placed bomb into a freely moving
  // body.
  EXPECT_EQ(Get<RigidBody>(bomb).bodyType(), BodyType::Kinematic);

  Part({-1, 0});
  Frames(2);
  EXPECT_EQ(off, 1) << "a second tagged contact does nothing";

  bomb->SetActive(false);
  bomb->SetActive(true);
  // The flag is read before a frame runs, so the enable step itself clears it. The contacts then
  // need frames to set the bomb off again.
  EXPECT_FALSE(b._bombExploded);
  Frames(2);
  // Several objects can be inside at this moment, yet the count rises by one, because the first
  // tagged contact sets the flag again.
  EXPECT_EQ(off, 2) << "re-armed by its enable step: the parts still inside set it off again";
}

TEST_F(ExplosionTest, ClearStateRearmsAPooledBomb) {
  SceneObject* bomb = Spawn(BombJson("Bomb", {0, 0}, R"("_explosionTags": ["Ragdoll"])"));
  Part({1, 0});
  Frames(2);
  auto& b = Get<Bomb>(bomb);
  ASSERT_TRUE(b._bombExploded);
  b.ClearState();
  // Unlike going off or being enabled again, ClearState() changes the body type: this bomb was
  // built kinematic and is dynamic afterwards.
  EXPECT_EQ(Get<RigidBody>(bomb).bodyType(), BodyType::Dynamic);
  EXPECT_TRUE(bomb->GetComponent<Collider>()->enabled());
}

TEST_F(ExplosionTest, JetpackGoesOffAfterItsJointsBrokeUnlessSwitchedOffFirst) {
  for (bool disableEarly : {false, true}) {
    SCOPED_TRACE(disableEarly ? "switched off before the time" : "left alone");
    SceneObject* jetpack = Spawn(R"({"name": "Jetpack", "components": [{"type": "JetpackConnectionTester"},
        {"type": "JetpackExplosion", "_jetpackConnectionTester": ":JetpackConnectionTester",
         "_timeAfterDisconnectionToExplode": 1}]})");
    Frame();
    auto& e = Get<JetpackExplosion>(jetpack);
    int& off = Watch(e);
    // Raising the event by hand stands in for breaking joints and starts the one second countdown.
    Get<JetpackConnectionTester>(jetpack).OnJointsDestroyed.Invoke();
    Seconds(0.8f);
    EXPECT_EQ(off, 0);
    // Switching off at 0.8 s has to cancel the countdown, since the next wait runs to 1.2 s, past
    // the moment of the explosion.
    if (disableEarly) jetpack->SetActive(false);
    Seconds(0.4f);
    EXPECT_EQ(off, disableEarly ? 0 : 1);
    jetpack->Destroy();
    Frame();
  }
}

}  // namespace
