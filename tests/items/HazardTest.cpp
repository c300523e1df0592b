// Damagers and kickers: area hazards that designer events trigger.
#include <fmt/format.h>

#include "Scripts/Items/Damager.h"
#include "Scripts/Items/Kicker.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "platform/physics/RigidBody.h"
#include "tests/items/ItemFixture.h"

using namespace hurtle;

namespace {

// Both makers point `events` at the counter of the hazard they have just built, so a test with
// several hazards reads the count of the latest one.
class HazardTest : public ItemFixture {
 protected:
  // `fields` comes after the preset members, so a test may name "_minDamage" again. This relies on
  // the later of two equal keys taking effect.
  Damager& MakeDamager(const std::string& fields) {
    SceneObject* o = Spawn(fmt::format(R"({{"name": "Damager", "components": [{{"type": "Damager",
        "_damageSoundName": "damage_01", "_minDamage": 10, "_maxDamage": 12,
        "OnDamage": [{{"target": "Events:EventCounter", "op": "Count"}}]{}}}], "children": [{}]}})",
                                       fields.empty() ? "" : ", " + fields, CounterJson("Events")));
    events = &Get<EventCounter>(o->Find("Events"));
    return Get<Damager>(o);
  }

  // Both random angles are preset to 0, which makes the direction exact unless a test overrides
  // them. `angle` turns the kicker object itself, which matters for the kick type that uses its
  // coordinates.
  Kicker& MakeKicker(const std::string& fields, float angle = 0) {
    SceneObject* o = Spawn(fmt::format(R"({{"name": "Kicker", "angle": {}, "components": [{{"type": "Kicker",
        "_kickSoundName": "kick_01", "_minDamage": 10, "_maxDamage": 12, "_minRandomizeAngle": 0, "_maxRandomizeAngle": 0,
        "OnKick": [{{"target": "Events:EventCounter", "op": "Count"}}]{}}}], "children": [{}]}})",
                                       angle, fields.empty() ? "" : ", " + fields, CounterJson("Events")));
    events = &Get<EventCounter>(o->Find("Events"));
    return Get<Kicker>(o);
  }

  EventCounter* events = nullptr;
};

TEST_F(HazardTest, DamagerWithTheDefaultAllowanceDamagesOncePerLevelCopy) {
  Damager& d = MakeDamager("");
  SceneObject* part = Part({1, 0});
  Frame();
  d.SetDamage();
  ASSERT_EQ(Hits().size(), 1u);
  EXPECT_GE(Hits()[0], 10);
  EXPECT_TRUE(Get<PartStatistic>(part).ActionStarted());
  EXPECT_EQ(events->count, 1);
  EXPECT_TRUE(Playing("damage_01"));
  EXPECT_FALSE(d._canDamage) << "resting";

  // The wait ends the rest, so the refusal that follows comes from the used-up allowance and not
  // from `_canDamage`.
  Seconds(1.5f);
  EXPECT_TRUE(d._canDamage);
  RestartPush();
  d.SetDamage();
  EXPECT_EQ(Hits().size(), 1u) << "used up, also after a restart";
  EXPECT_EQ(events->count, 1);
}

// A maximum of 0 lifts the limit and leaves the rest of 1 s as the one brake.
TEST_F(HazardTest, UnlimitedDamagerRestsBetweenDamages) {
  Damager& d = MakeDamager(R"("_maxDamagesAmount": 0, "_pauseBeforeCanNextDamage": 1)");
  Part({1, 0});
  Frame();
  d.SetDamage();
  Seconds(0.5f);
  d.SetDamage();
  EXPECT_EQ(events->count, 1) << "resting";
  // This call comes 1.1 s after the first damage and 0.6 s after the refused one. It works because
  // a refused call does not start the rest again.
  Seconds(0.6f);
  d.SetDamage();
  EXPECT_EQ(events->count, 2);
  EXPECT_EQ(d._currentDamagesAmount, 2);
}

TEST_F(HazardTest, ADamagerThatHurtsNobodyNeitherCountsNorRests) {
  // The first entry puts the part at distance 2 out of reach, the second leaves no span between
  // the damage bounds. Either way the allowance and the rest must stay untouched.
  for (const char* fields : {R"("_findRadius": 0.5)", R"("_minDamage": 11, "_maxDamage": 11)"}) {
    SCOPED_TRACE(fields);
    Damager& d = MakeDamager(fields);
    SceneObject* part = Part({2, 0});
    Frame();
    d.SetDamage();
    EXPECT_EQ(d._currentDamagesAmount, 0);
    EXPECT_TRUE(d._canDamage);
    EXPECT_EQ(events->count, 0);
    EXPECT_FALSE(Playing("damage_01"));
    EXPECT_TRUE(Hits().empty());
    d.object().Destroy();
    part->Destroy();
    Frame();
  }
}

// The velocities are those of a unit mass. World kicks start from up, kicker kicks from the
// object's own up, and collision kicks from the direction to the body. The angle of 90 turns up to
// the right in the world case, but turns right to up in the collision case. The diagonal case
// keeps its direction, without the flattening that explosions apply.
TEST_F(HazardTest, KickDirectionFollowsTheKickType) {
  struct Case {
    const char* fields;
    float kickerAngle;
    Vec2 body, velocity;
  } cases[] = {
      {R"("_kickType": "WorldCoordinates")", 0, {2, 0}, {0, 14.5f}},
      {R"("_kickType": "WorldCoordinates", "_minRandomizeAngle": 90, "_maxRandomizeAngle": 90)", 0, {0, 2}, {14.5f, 0}},
      {R"("_kickType": "KickerCoordinates")", 90, {2, 0}, {-14.5f, 0}},
      {R"("_kickType": "CollisionCoordinates", "_minRandomizeAngle": 90, "_maxRandomizeAngle": 90)", 0, {2, 0}, {0, 14.5f}},
      {R"("_kickType": "CollisionCoordinates")", 0, {-1, -1}, {-14.5f * 0.70710678f, -14.5f * 0.70710678f}},
      {R"("_kickType": 2, "_countObjectMass": true)", 0, {0, 3}, {0, 14.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    Kicker& k = MakeKicker(c.fields, c.kickerAngle);
    auto& body = Get<RigidBody>(Ball(c.body, "Untagged", 2));
    Frame();
    body.SetVelocity(c.body.Normalized());  // stopped by the kick; radial, so the direction to it stays
    k.Kick();
    Frame();  // the start delay of 0 ends at the next routine phase
    // The ball weighs 2, so a plain kick gives 14.5 / 2 = 7.25, while counting the mass restores
    // the full 14.5.
    const float mass = std::string(c.fields).find("_countObjectMass") == std::string::npos ? 2.f : 1.f;
    EXPECT_NEAR(body.velocity().x, c.velocity.x / mass, 1e-3f);
    EXPECT_NEAR(body.velocity().y, c.velocity.y / mass, 1e-3f);
    k.object().Destroy();
    body.object().Destroy();
    Frame();
  }
}

TEST_F(HazardTest, KickerRestsAfterAKickAndRaisesItsEventOnlyThen) {
  // The timeline is a throw at 0.2 s and the end of the rest at about 1.2 s. The checks at 0.1,
  // 0.3 and 1.3 s fall on either side of these moments.
  Kicker& k = MakeKicker(R"("_maxKicksAmount": 1, "_pauseBeforeCanNextKick": 1, "_startDelay": 0.2)");
  SceneObject* part = Part({1, 0});
  Frame();
  k.Kick();
  Seconds(0.1f);
  EXPECT_TRUE(Hits().empty()) << "the start delay";
  Seconds(0.2f);
  EXPECT_EQ(Hits().size(), 1u);
  EXPECT_TRUE(Get<PartStatistic>(part).ActionStarted());
  EXPECT_FALSE(k._canKick);
  EXPECT_EQ(events->count, 0) << "the event and the sound come after the rest";
  EXPECT_FALSE(Playing("kick_01"));
  Seconds(1);
  EXPECT_TRUE(k._canKick);
  EXPECT_EQ(events->count, 1);
  EXPECT_EQ(k._currentKicksAmount, 1);
  EXPECT_TRUE(Playing("kick_01"));

  auto& body = Get<RigidBody>(part);
  // The first kick has thrown the part away. It is put back at rest so that the next kick fails
  // because of the limit and not because nothing is in range.
  body.SetPosition({1, 0});
  body.SetVelocity({0, 0});
  k.Kick();
  Seconds(0.5f);
  EXPECT_EQ(Hits().size(), 1u) << "its one kick is used up";
  k.Reset();
  k.Kick();
  Seconds(0.5f);
  EXPECT_EQ(Hits().size(), 2u) << "the reset lifts the limit";
}

TEST_F(HazardTest, KickerWithNothingInRangeIsReadyAgainAtOnce) {
  Kicker& k = MakeKicker(R"("_findRadius": 1)");
  SceneObject* part = Part({3, 0});
  Frame();
  k.Kick();
  // With nothing to throw, the kicker skips the count and the rest, so it is ready within two
  // frames.
  Frames(2);
  EXPECT_TRUE(k._canKick);
  EXPECT_FALSE(k._kickDone);
  EXPECT_EQ(k._currentKicksAmount, 0);
  // The body is moved directly, and the frame after it lets the physics world take up the new
  // place before the search.
  Get<RigidBody>(part).SetPosition({0.5f, 0});
  Frame();
  k.Kick();
  Frames(2);
  EXPECT_FALSE(k._canKick) << "triggered again straight away, and this time it threw";
}

// Equal damage bounds switch off the hurting alone. The part is still thrown, and the kick still
// counts and rests.
TEST_F(HazardTest, KickerWithoutDamageStillThrowsCountsAndRests) {
  Kicker& k = MakeKicker(R"("_minDamage": 7, "_maxDamage": 7)");
  SceneObject* part = Part({1, 0});
  Frame();
  k.Kick();
  Frames(2);
  EXPECT_GT(Get<RigidBody>(part).velocity().y, 10);
  EXPECT_TRUE(Hits().empty());
  EXPECT_FALSE(Get<PartStatistic>(part).ActionStarted());
  Seconds(1.1f);
  EXPECT_EQ(k._currentKicksAmount, 1);
  EXPECT_EQ(events->count, 1);
}

// The kicker's own collider lies in the middle of its search area, so it has to be left out both
// of the throw and of the decision whether anything was hit.
TEST_F(HazardTest, KickerLeavesItsOwnBodyAlone) {
  SceneObject* o = Spawn(R"({"name": "Kicker", "components": [{"type": "RigidBody", "gravityScale": 0},
      {"type": "CircleCollider", "radius": 0.5}, {"type": "Kicker", "_minRandomizeAngle": 0, "_maxRandomizeAngle": 0}]})");
  Frame();
  Get<Kicker>(o).Kick();
  Frames(2);
  EXPECT_NEAR(Get<RigidBody>(o).velocity().y, 0, 1e-5f);
  EXPECT_FALSE(Get<Kicker>(o)._kickDone) << "nothing else was in range";
}

}  // namespace
