// Bomb rains, the random point search, object shooters and arrows.
#include <fmt/format.h>

#include <set>

#include "Scripts/Interfaces/IShootable.h"
#include "Scripts/Items/AttackArrow.h"
#include "Scripts/Items/Bomb.h"
#include "Scripts/Items/BombRain.h"
#include "Scripts/Items/ObjectShooter.h"
#include "Scripts/Items/RandomPointInCollider.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/items/ItemFixture.h"

using namespace hurtle;

namespace {

// A projectile that counts how often it is re-armed: once per shot, once per clearing.
class ShotCounter : public Component, public Interfaces::IShootable {
 public:
  int rearmed = 0;
  void ClearState() override { ++rearmed; }
};

// Without gravity a dropped copy hangs where the rain put it, so the position a test reads is the
// drop point.
const char* kRainBomb = R"({"name": "RainBomb", "components": [
    {"type": "RigidBody", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.3}, {"type": "Bomb"}]})";
const char* kShot = R"({"name": "Shot", "components": [
    {"type": "RigidBody", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.1}, {"type": "ShotCounter"}]})";

class ProjectileTest : public ItemFixture {
 protected:
  // Hides the base's static function of the same name, and gtest calls just this one, so the base
  // has to be called by hand. ShotCounter must be registered before a template that names it is
  // loaded.
  static void SetUpTestSuite() {
    ItemFixture::SetUpTestSuite();
    TypeRegistry::Get().Register<ShotCounter>("ShotCounter");
  }
  void SetUp() override {
    ItemFixture::SetUp();
    WriteResource("Test/RainBomb", kRainBomb);
    WriteResource("Test/Shot", kShot);
  }

  // A rain 10 wide and 2 high centred at (0, 10); `zone` false gives it no trigger collider.
  BombRain& Rain(float frequency, int amount, bool zone = true) {
    SceneObject* o = Spawn(fmt::format(R"({{"name": "Rain", "position": [0, 10], "components": [
        {{"type": "BoxCollider", "size": [10, 2], "isTrigger": {}}},
        {{"type": "BombRain", "_bombTemplate": "Test/RainBomb", "_bombFrequency": {}, "_bombsAmount": {}}}]}})",
                                       zone, frequency, amount));
    return Get<BombRain>(o);
  }

  // Runs frames until the rain drops a bomb; returns the index of the copy it dropped, or -1.
  int NextDrop(BombRain& rain, int frameLimit = 200) {
    // The remaining amount changes with each drop, which is how a drop is noticed. _poolCurrent
    // then stands one past the copy used and wraps at the next drop, not at the end of the ring:
    // after copy 13 of 14 it reads 14, so the result is 13. The default limit of 200 frames is 4
    // s.
    int before = rain._bombsCurrentAmount;
    for (int i = 0; i < frameLimit; ++i) {
      Frame();
      if (rain._bombsCurrentAmount != before) return rain._poolCurrent - 1;
    }
    return -1;
  }

  // `fields` is a piece of JSON put after the fixed fields, without a leading comma. The muzzle
  // sits 1 to the right in the shooter's own frame, so it turns with `angle`.
  ObjectShooter& Shooter(const std::string& fields, float angle = 0) {
    SceneObject* o = Spawn(fmt::format(R"({{"name": "Shooter", "angle": {}, "components": [
        {{"type": "ObjectShooter", "_shootingObjectTemplate": "Test/Shot", "_startPoint": "Muzzle",
          "_shootSoundName": "shot_01"{}}}], "children": [{{"name": "Muzzle", "position": [1, 0]}}]}})",
                                       angle, fields.empty() ? "" : ", " + fields));
    return Get<ObjectShooter>(o);
  }

  // Adds up the re-arm counts of the pooled copies. The sum equals the number of shots until the
  // first clearing, which re-arms copies too; after that, compare with a sum taken just before the
  // shots.
  static int Shots(const ObjectShooter& s) {
    int n = 0;
    for (auto& copy : s._poolArray) n += copy->GetComponent<ShotCounter>()->rearmed;
    return n;
  }
};

// The pool is 7 × round(1 / frequency), at least 1. 0.3 gives 3.33, so 3 and 21 copies; 0.4 gives
// 2.5, which comes out as 2, so 14 and not 21; 1.9 gives 0.53, so 7. At 2 s and 5 s the rounding
// yields 0 and the minimum of one copy takes over.
TEST_F(ProjectileTest, PoolHoldsSevenSecondsOfBombsAndAtLeastOne) {
  struct Case {
    float frequency;
    std::size_t pool;
  } cases[] = {{0.5f, 14}, {0.3f, 21}, {0.25f, 28}, {0.4f, 14}, {1.9f, 7}, {2, 1}, {5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("every {} s", c.frequency));
    BombRain& rain = Rain(c.frequency, 3);
    ASSERT_EQ(rain._poolArray.size(), c.pool);
    for (std::size_t i = 0; i < c.pool; ++i) {
      EXPECT_FALSE(rain._poolArray[i]->activeSelf());
      EXPECT_EQ(rain._poolArray[i]->parent(), &rain.object());
      EXPECT_EQ(rain._poolRbArray[i]->bodyType(), BodyType::Dynamic);
      EXPECT_TRUE(rain._poolBombs[i]);
    }
  }
}

TEST_F(ProjectileTest, DropsInsideItsZoneAndReusesTheRing) {
  BombRain& rain = Rain(0.5f, 20);
  Frames(30);
  EXPECT_EQ(rain._bombsCurrentAmount, 20) << "nothing falls before the launch";
  Launch();
  std::vector<int> order;
  for (int i = 0; i < 20; ++i) {
    int dropped = NextDrop(rain);
    ASSERT_GE(dropped, 0) << "drop " << i + 1;
    order.push_back(dropped);
    SceneObject& copy = *rain._poolArray[dropped];
    EXPECT_TRUE(copy.activeSelf());
    Vec3 p = copy.transform().position();
    EXPECT_TRUE(p.x >= -5 && p.x <= 5 && p.y >= 9 && p.y <= 11) << p.x << ", " << p.y;
    EXPECT_EQ(p.z, 0);
    EXPECT_FALSE(rain._poolBombs[dropped]->_bombExploded);
  }
  std::vector<int> expected;
  for (int i = 0; i < 14; ++i) expected.push_back(i);
  for (int i = 0; i < 6; ++i) expected.push_back(i);
  EXPECT_EQ(order, expected) << "drops 15 to 20 reuse the first six copies";
  EXPECT_EQ(NextDrop(rain, 100), -1) << "_bombsAmount bombs per push";
}

TEST_F(ProjectileTest, WithoutATriggerZoneBombsFallAtTheOrigin) {
  BombRain& rain = Rain(0.5f, 2, /*zone=*/false);
  EXPECT_FALSE(rain._isZone);
  Launch();
  int dropped = NextDrop(rain);
  ASSERT_GE(dropped, 0);
  // World position: the rain stands at y = 10, so 0 shows that the bombs go to the scene's origin
  // and not to the rain's own place.
  Vec3 p = rain._poolArray[dropped]->transform().position();
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_NEAR(p.y, 0, 1e-4f);
}

TEST_F(ProjectileTest, RestartStopsAndClearsThePool) {
  BombRain& rain = Rain(0.5f, 20);
  Launch();
  for (int i = 0; i < 3; ++i) ASSERT_GE(NextDrop(rain), 0);
  // Stands for a bomb that has already gone off, so the restart meets hidden and visible copies
  // alike.
  rain._poolBombs[0]->SetBombObjectActive(false);
  RestartPush();
  EXPECT_FALSE(rain._isActive);
  EXPECT_EQ(rain._poolCurrent, 0);
  EXPECT_EQ(rain._bombsCurrentAmount, 20);
  for (auto& copy : rain._poolArray) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_NEAR(copy->transform().position().y, 0, 1e-5f);
  }
  Frames(60);
  EXPECT_EQ(rain._bombsCurrentAmount, 20) << "stopped until the next launch";
  Launch();
  EXPECT_EQ(NextDrop(rain), 0) << "the ring starts over";
}

TEST_F(ProjectileTest, TurnRainDrivesItFromDesignerEvents) {
  BombRain& rain = Rain(0.5f, 5);
  // No launch here: the switch alone starts the rain, and turning it off also hides what has
  // already dropped.
  rain.TurnRain(true);
  EXPECT_GE(NextDrop(rain), 0);
  rain.TurnRain(false);
  EXPECT_FALSE(rain._poolArray[0]->activeSelf());
  EXPECT_EQ(NextDrop(rain, 60), -1);
}

TEST_F(ProjectileTest, ARainSetUpWithoutAFrequencyNeverDrops) {
  // Templates refuse this when they load; a rain built in code reports it and stays off.
  SceneObject* o = scene->CreateObject("Rain");
  // The object is inactive while the fields are filled in, so the component sets itself up on
  // SetActive(true), with the frequency of 0 in place.
  o->SetActive(false);
  auto* rain = o->AddComponent<BombRain>();
  rain->_bombTemplate = Load(kRainBomb);
  rain->_bombFrequency = 0;
  rain->_bombsAmount = 5;
  o->SetActive(true);
  EXPECT_TRUE(Logged("_bombFrequency is 0"));
  EXPECT_TRUE(rain->_poolArray.empty());
  Launch();
  Frames(100);
  EXPECT_EQ(rain->_bombsCurrentAmount, 5);
}

TEST_F(ProjectileTest, RandomPointsFallInsideTheShapeAndGiveUpOnAnEmptyOne) {
  // An L-shaped zone: its bounds hold points the shape does not.
  SceneObject* zone = Spawn(R"({"name": "Zone", "position": [3, 1], "components": [{"type": "PolygonCollider",
      "isTrigger": true, "paths": [[[0, 0], [4, 0], [4, 1], [1, 1], [1, 4], [0, 4]]]}]})");
  Frame();
  auto& shape = Get<PolygonCollider>(zone);
  RandomPointInCollider search(&shape);
  EXPECT_NEAR(search.minBound().x, 3, 1e-4f);
  EXPECT_NEAR(search.maxBound().y, 5, 1e-4f);
  // The L covers 7 of the 16 square units of its bounds, so more than half of the plain draws from
  // the box would miss; 200 hits in a row show that misses are not handed out.
  for (int i = 0; i < 200; ++i) {
    Vec2 p = search.RandomPoint();
    EXPECT_TRUE(shape.OverlapPoint(p)) << p.x << ", " << p.y;
  }

  shape.SetEnabled(false);  // contains nothing now
  // The bounds run from (3, 1) to (7, 5), so after giving up the answer is their centre, (5, 3).
  // That point lies outside the L: a caller gets a place to use, not a promise that the shape
  // contains it.
  Vec2 centre = search.RandomPoint();
  EXPECT_NEAR(centre.x, 5, 1e-4f);
  EXPECT_NEAR(centre.y, 3, 1e-4f);
  search.RandomPoint();
  int warnings = static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                                [](const std::string& l) { return l.find("1000 draws") != std::string::npos; }));
  EXPECT_EQ(warnings, 1) << "said once per search, not once per drop";
}

TEST_F(ProjectileTest, ShooterFiresItsAmountStartingOnTheFirstFrameAfterTheLaunch) {
  ObjectShooter& s = Shooter(R"("_objectsAmount": 3)");
  ASSERT_EQ(s._poolArray.size(), 3u);
  Frames(10);
  EXPECT_EQ(Shots(s), 0);
  Launch();
  Frame();
  EXPECT_EQ(Shots(s), 1);
  SceneObject& first = *s._poolArray[0];
  EXPECT_TRUE(first.activeSelf());
  EXPECT_EQ(first.parent(), s.object().Find("Muzzle"));
  // At speed 10 a step moves the shot by 0.2, so x = 1 means that no physics step has moved it
  // since it left the muzzle.
  EXPECT_NEAR(first.transform().position().x, 1, 1e-4f);
  EXPECT_NEAR(first.GetComponent<RigidBody>()->velocity().x, 10, 1e-3f);
  EXPECT_TRUE(Playing("shot_01"));
  Seconds(4);
  EXPECT_EQ(Shots(s), 3);
  EXPECT_EQ(s._objectsCurrentAmount, 0);
}

TEST_F(ProjectileTest, ShotsLeaveAlongTheShootersAngleTurnedClockwise) {
  // Equal limits take the chance out of the random turn. The shot leaves at 30 - 10 = 20 degrees,
  // so at speed 5 its velocity is about (4.70, 1.71).
  ObjectShooter& s = Shooter(R"("_objectsAmount": 1, "_speedMultiplier": 5,
      "_minRandomizeDirectionAngle": 10, "_maxRandomizeDirectionAngle": 10)",
                             30);
  Launch();
  Frame();
  SceneObject& shot = *s._poolArray[0];
  EXPECT_NEAR(shot.transform().angle(), 20, 1e-3f);
  Vec2 v = shot.GetComponent<RigidBody>()->velocity();
  EXPECT_NEAR(v.x, 5 * std::cos(20 / kDegPerRad), 1e-3f);
  EXPECT_NEAR(v.y, 5 * std::sin(20 / kDegPerRad), 1e-3f);
}

TEST_F(ProjectileTest, RestartClearsTheShooterAndRestoresItsSwitch) {
  ObjectShooter& s = Shooter(R"("_objectsAmount": 2)");
  Launch();
  Frame();
  s.TurnOff();
  Seconds(2);
  EXPECT_EQ(Shots(s), 1) << "switched off by a designer event";
  RestartPush();
  // The restart undoes TurnOff, but the shooter still waits for the next launch, which is what
  // _isActive tells.
  EXPECT_TRUE(s._canShoot);
  EXPECT_FALSE(s._isActive);
  for (auto& copy : s._poolArray) {
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_NEAR(copy->transform().position().x, 0, 1e-5f);
  }
  const int afterClear = Shots(s);  // clearing re-arms every copy too
  Launch();
  Frame();
  EXPECT_EQ(Shots(s), afterClear + 1) << "the first shot of the next push leaves at once";
}

TEST_F(ProjectileTest, UnlimitedShooterPoolsSevenSecondsOfShotsAndAtLeastOne) {
  // Leaving _objectsAmount out means no limit and a pool sized by the minimum interval: 7 ×
  // round(1 / 0.5) = 14. With 3 s the rounding gives 0 and the minimum of one copy applies. An
  // amount of 0 is a real limit, hence an empty pool.
  struct Case {
    const char* fields;
    std::size_t pool;
  } cases[] = {{R"("_minFrequencyOfShooting": 0.5)", 14},
               {R"("_minFrequencyOfShooting": 0)", 14},  // 0 or less means 0.5
               {R"("_minFrequencyOfShooting": 3, "_maxFrequencyOfShooting": 3)", 1},
               {R"("_objectsAmount": 0)", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    ObjectShooter& s = Shooter(c.fields);
    EXPECT_EQ(s._poolArray.size(), c.pool);
    s.object().Destroy();
    Frame();
  }
}

TEST_F(ProjectileTest, AShooterWithASinglePooledShotKeepsReusingIt) {
  ObjectShooter& s = Shooter(R"("_minFrequencyOfShooting": 3, "_maxFrequencyOfShooting": 3)");
  Launch();
  Frame();
  // Shots fall on the first frame and about 3 and 6 s later; the fourth would come near 9 s. One
  // copy serves all three and is re-armed each time.
  Seconds(6.5f);
  EXPECT_EQ(Shots(s), 3);
}

class ArrowTest : public ItemFixture {
 protected:
  // An arrow flying right at `speed`, its head a circle on the root and its shaft a box behind.
  SceneObject* Arrow(Vec2 at, float speed) {
    SceneObject* a = Spawn(fmt::format(R"({{"name": "Arrow", "position": [{}, {}], "components": [
        {{"type": "RigidBody", "gravityScale": 0}}, {{"type": "CircleCollider", "radius": 0.1}},
        {{"type": "AttackArrow", "_body": "Shaft", "_tagsToStick": ["Ragdoll"], "_minDamage": 10, "_maxDamage": 12,
          "_stopArrowWhenColliding": true}}],
        "children": [{{"name": "Shaft", "position": [-0.4, 0], "components": [{{"type": "BoxCollider", "size": [0.6, 0.05]}}]}}]}})",
                                       at.x, at.y));
    Get<RigidBody>(a).SetVelocity({speed, 0});
    return a;
  }
};

TEST_F(ArrowTest, SticksIntoTheFirstTaggedObjectAndHurtsIt) {
  // The part's edge is at 1.2 and the arrow's tip at 0.1. At 8 × 0.02 = 0.16 a frame the gap of
  // 1.1 closes in about 7 frames.
  SceneObject* part = Part({1.5f, 0});
  SceneObject* arrow = Arrow({0, 0}, 8);
  Frames(20);
  ASSERT_EQ(arrow->parent(), part);
  auto& a = Get<AttackArrow>(arrow);
  EXPECT_TRUE(a._isHit);
  EXPECT_EQ(Get<RigidBody>(arrow).bodyType(), BodyType::Kinematic);
  EXPECT_FALSE(a._arrowCollider->enabled());
  EXPECT_FALSE(a._bodyCollider->enabled());
  // Head and shaft are two colliders, but the part may be hurt just once.
  ASSERT_EQ(Hits().size(), 1u);
  EXPECT_GE(Hits()[0], 10);

  const Vec3 offset = arrow->transform().localPosition();
  Get<RigidBody>(part).SetPosition({5, 5});
  Frames(2);
  EXPECT_GT(arrow->transform().position().x, 3) << "it travels on with the part";
  EXPECT_NEAR(arrow->transform().localPosition().x, offset.x, 1e-3f);
  EXPECT_NEAR(arrow->transform().localPosition().y, offset.y, 1e-3f);

  // Has to undo the whole sticking, body type and both colliders, or the arrow could not fly and
  // hit again.
  a.ClearState();
  EXPECT_FALSE(a._isHit);
  EXPECT_EQ(Get<RigidBody>(arrow).bodyType(), BodyType::Dynamic);
  EXPECT_TRUE(a._arrowCollider->enabled());
  EXPECT_TRUE(a._bodyCollider->enabled());
}

TEST_F(ArrowTest, AnArrowSpentOnTheGroundDoesNotStickIntoTheFigure) {
  Spawn(R"({"name": "Ground", "position": [1, 0], "components": [{"type": "BoxCollider", "size": [0.2, 4]}]})");
  SceneObject* arrow = Arrow({0, 0}, 6);
  Frames(20);
  // The wall has no tag from _tagsToStick, yet hitting it uses the arrow up, and a spent arrow
  // must not stick to a part that comes later.
  ASSERT_TRUE(Get<AttackArrow>(arrow)._isHit) << "spent on the ground";
  SceneObject* part = Part({0.6f, 1.5f});
  Get<RigidBody>(part).SetVelocity({0, -5});
  // 30 frames at speed 5 would carry the part 3 down, across the arrow's line at y = 0.
  Frames(30);
  EXPECT_NE(arrow->parent(), part);
  EXPECT_TRUE(Hits().empty());
  EXPECT_EQ(Get<RigidBody>(arrow).bodyType(), BodyType::Dynamic);
}

}  // namespace
