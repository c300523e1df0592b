// The item templates under assets/Resources/Items, and the load errors of item fields.
#include <fmt/format.h>

#include <filesystem>

#include "Scripts/Items/ActionZone.h"
#include "Scripts/Items/Bomb.h"
#include "Scripts/Items/BombRain.h"
#include "Scripts/Items/BonusCoin.h"
#include "Scripts/Items/Key.h"
#include "Scripts/Items/MovingBlockRb.h"
#include "Scripts/Items/ObjectShooter.h"
#include "Scripts/Items/PinBall.h"
#include "Scripts/Items/Spike.h"
#include "platform/anim/Animator.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/WorldText.h"
#include "tests/items/ItemFixture.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {

class ItemTemplateTest : public ItemFixture {
 protected:
  // The load error of `json`, or "" when it loads.
  std::string LoadError(const std::string& json) {
    std::string error;
    // FromText leaves its reason in `error` when it yields no template. The empty string stands
    // for success, so one helper serves both outcomes; "Levels/Broken" is the name the expected
    // messages start with.
    return Template::FromText(json, "Levels/Broken", error) ? std::string() : error;
  }
  // Wraps the item in a parent called Level, since a template reference with its own position is
  // written as a child entry. The parent stays at the origin, so `at` is also the item's world
  // position; child(0) hands back the item, not the wrapper.
  SceneObject* Place(const std::string& item, Vec2 at = {}) {
    return Spawn(fmt::format(R"({{"name": "Level", "children": [{{"template": "{}", "position": [{}, {}]}}]}})", item, at.x, at.y))->child(0);
  }
};

TEST_F(ItemTemplateTest, EveryItemTemplateLoadsAndBuilds) {
  int checked = 0;
  for (const auto& f : fs::directory_iterator(fs::path(assetsDir) / "Resources/Items")) {
    std::string name = "Items/" + f.path().stem().string();
    SCOPED_TRACE(name);
    std::string error;
    auto t = Resources::Load(name, error);
    ASSERT_TRUE(t) << error;
    ASSERT_NE(t->Instantiate(*scene), nullptr);
    ++checked;
  }
  // An empty folder would run the loop zero times and pass without testing anything.
  ASSERT_GT(checked, 0);
  // 30 frames of 0.02 s let the items run together in one scene for 0.6 s; each line caught in
  // logLines by then becomes a failure of its own.
  Frames(30);
  for (const std::string& line : logLines) ADD_FAILURE() << "logged: " << line;
}

TEST_F(ItemTemplateTest, TheLevelBombGoesOffOnTheRagdollAndHidesWhenItsAnimationEnds) {
  SceneObject* bomb = Place("Items/Bomb");
  Frame();
  int off = 0;
  Get<Bomb>(bomb).OnExploded.Add([&off] { ++off; });
  // With the default radius of 0.3 the part reaches from x = 0.4 to 1.0, and the bomb has to
  // notice it within one physics step.
  Part({0.7f, 0});
  Frame();
  EXPECT_EQ(off, 1);
  EXPECT_TRUE(Playing("explosion_01"));
  // The body disappears at once, while the root has to stay active so that its Animator can play
  // the explosion; the root's turn comes within the next second.
  EXPECT_FALSE(bomb->Find("Body")->activeSelf());
  Seconds(1);
  EXPECT_FALSE(bomb->activeSelf()) << "ExplosionStop at the end of the explosion animation";
  EXPECT_FALSE(Get<Animator>(bomb).GetBool("Explode"));
}

TEST_F(ItemTemplateTest, TheBombRainPoolsItsRainBombs) {
  BombRain& rain = Get<BombRain>(Place("Items/BombRain", {0, 10}));
  ASSERT_EQ(rain._poolArray.size(), 14u) << "7 × round(1 / 0.6)";
  Launch();
  // One second is 50 frames. With 0.6 s between drops the first bomb is out and the second, due at
  // 1.2 s, is not.
  Seconds(1);
  int active = 0;
  for (auto& copy : rain._poolArray) active += copy->activeSelf();
  EXPECT_EQ(active, 1);
}

TEST_F(ItemTemplateTest, TheKickerTrapKicksAndShowsItsSpikeWhenTheRagdollEnters) {
  SceneObject* trap = Place("Items/KickerTrap");
  Frame();
  SceneObject* part = Part({0, 0.6f});
  Seconds(0.5f);
  // The part's body has no gravity and starts at rest, so its upward speed has to come from the
  // trap.
  EXPECT_GT(Get<RigidBody>(part).velocity().y, 5);
  EXPECT_TRUE(Get<Animator>(trap->Find("Spike")).GetBool("ShowSpike"));
}

TEST_F(ItemTemplateTest, TheKeyDoorOpensWhenTheKeyIsTaken) {
  SceneObject* door = Place("Items/KeyDoor");
  Frame();
  Part({-4, 1});
  Seconds(1.2f);
  EXPECT_TRUE(Get<Key>(door->Find("Key")).KeyTaken);
  EXPECT_NEAR(door->Find("Door/Gate")->transform().position().y, 4, 1e-3f);
  // Checked without a frame in between: InstantlyBack has to move the gate at once rather than
  // leave it to the next physics step.
  Get<MovingBlockRb>(door->Find("Door")).InstantlyBack();
  EXPECT_NEAR(door->Find("Door/Gate")->transform().position().y, 0, 1e-5f);
}

TEST_F(ItemTemplateTest, ThePinBallCountsTheRagdollsVisits) {
  SceneObject* pins = Place("Items/PinBall");
  Frame();
  auto& label = Get<WorldText>(pins->Find("Label"));
  EXPECT_EQ(label.text, "5");
  Part({0, 0.95f});
  Frame();
  EXPECT_EQ(label.text, "4");
}

TEST_F(ItemTemplateTest, RainBombsGoOffOnTheGroundAndHideForTheirNextDrop) {
  Gravity({0, -9.81f});
  // The box is 1 high and centred at -0.5, which puts the ground's surface at y = 0, 6 below the
  // rain.
  Spawn(R"({"name": "Ground", "tag": "Ground", "position": [0, -0.5], "components": [{"type": "BoxCollider", "size": [40, 1]}]})");
  BombRain& rain = Get<BombRain>(Place("Items/BombRain", {0, 6}));
  Launch();
  Seconds(0.7f);
  SceneObject& first = *rain._poolArray[0];
  ASSERT_TRUE(first.activeSelf());
  // At full gravity a fall of 6 takes about 1.1 s, which leaves time for the explosion to play
  // out. Copy 0 stays hidden until the check because the ring of 14 copies, one every 0.6 s, comes
  // back to it only after about 8.4 s.
  Seconds(2);
  EXPECT_TRUE(Get<Bomb>(&first)._bombExploded) << "set off by the ground";
  EXPECT_FALSE(first.activeSelf()) << "hidden at the end of its explosion";
}

TEST_F(ItemTemplateTest, AFallingBlockDropsWhenTheRagdollLandsOnIt) {
  SceneObject* block = Place("Items/FallingBlock", {0, 3});
  Frame();
  EXPECT_EQ(Get<RigidBody>(block).bodyType(), BodyType::Kinematic);
  Part({0, 4});
  Frame();
  EXPECT_EQ(Get<RigidBody>(block).bodyType(), BodyType::Dynamic);
}

TEST_F(ItemTemplateTest, AFrequencyOfZeroOrLessIsALoadError) {
  WriteResource("Test/RainBomb", R"({"name": "B", "components": [{"type": "RigidBody"}, {"type": "Bomb"}]})");
  for (const char* f : {"0", "-0.5"}) {
    std::string error = LoadError(fmt::format(R"({{"name": "L", "components": [
        {{"type": "BombRain", "_bombTemplate": "Test/RainBomb", "_bombFrequency": {}}}]}})", f));
    EXPECT_NE(error.find("Levels/Broken: /components/0/_bombFrequency: must be more than 0"), std::string::npos) << error;
  }
}

TEST_F(ItemTemplateTest, AProjectileTemplateWithoutItsPiecesIsALoadErrorNamingIt) {
  WriteResource("Test/NoBody", R"({"name": "B", "components": [{"type": "Bomb"}]})");
  WriteResource("Test/NoBomb", R"({"name": "B", "components": [{"type": "RigidBody"}]})");
  // Its root comes from Test/NoBomb and adds only a name. The error has to name Test/Nested, the
  // template the field refers to, not the one inside it.
  WriteResource("Test/Nested", R"({"template": "Test/NoBomb", "name": "Copy"})");
  WriteResource("Test/Complete", R"({"name": "B", "components": [{"type": "RigidBody"}, {"type": "Bomb"}]})");
  struct Case {
    const char* component;
    const char* field;
    const char* templ;
    const char* expected;  // "" when it loads
  } cases[] = {
      {"BombRain", "_bombTemplate", "Test/NoBody", "template Test/NoBody has no RigidBody on its root object"},
      {"BombRain", "_bombTemplate", "Test/NoBomb", "template Test/NoBomb has no Bomb on its root object"},
      {"BombRain", "_bombTemplate", "Test/Nested", "template Test/Nested has no Bomb on its root object"},
      {"BombRain", "_bombTemplate", "Test/Complete", ""},
      {"ObjectShooter", "_shootingObjectTemplate", "Test/NoBody", "template Test/NoBody has no RigidBody on its root object"},
      {"ObjectShooter", "_shootingObjectTemplate", "Test/NoBomb", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.component, c.templ));
    std::string error = LoadError(fmt::format(R"({{"name": "L", "components": [{{"type": "{}", "{}": "{}"}}]}})", c.component,
                                              c.field, c.templ));
    if (*c.expected == 0) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(fmt::format("Levels/Broken: /components/0/{}: {}", c.field, c.expected)), std::string::npos) << error;
    }
  }
}

TEST_F(ItemTemplateTest, LayerMasksTakeNamesNumbersAndWords) {
  // A list sets one bit per layer, so [0, 8] gives 1 + 256 = 0x101. A bare number is the mask
  // itself: 6 means layers 1 and 2, not layer 6, which would be 0x40.
  struct Case {
    const char* mask;
    std::uint32_t bits;
  } cases[] = {{R"(["Default", "Water"])", 0x11}, {"[0, 8]", 0x101}, {"\"Everything\"", 0xFFFFFFFFu}, {"\"Nothing\"", 0}, {"6", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    auto t = Load(fmt::format(R"({{"name": "E", "components": [{{"type": "Explosion", "_applyExplosionMask": {}}}]}})", c.mask));
    EXPECT_EQ(Get<Explosion>(t->Instantiate(*scene))._applyExplosionMask.bits, c.bits);
  }
  std::string error = LoadError(R"({"name": "E", "components": [{"type": "Explosion", "_applyExplosionMask": ["Nowhere"]}]})");
  EXPECT_NE(error.find("/_applyExplosionMask/0: unknown layer \"Nowhere\""), std::string::npos) << error;
}

}  // namespace
