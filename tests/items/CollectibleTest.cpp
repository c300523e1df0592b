// Bonus coins, keys and pinball counters.
#include <fmt/format.h>

#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Items/ActionZone.h"
#include "Scripts/Items/BonusCoin.h"
#include "Scripts/Items/Key.h"
#include "Scripts/Items/KeyCollector.h"
#include "Scripts/Items/PinBall.h"
#include "platform/anim/Animator.h"
#include "platform/ui/WorldText.h"
#include "tests/items/ItemFixture.h"

using namespace hurtle;

namespace {

// Level() has to run before Taken(), because `taken` is null until then. Each further Level() call
// points `taken` at the new copy's counter, so its count starts again from 0.
class CoinTest : public ItemFixture {
 protected:
  // Level 3 with coin number 2 worth 50.
  SceneObject* Level() {
    // The level index and the coin number together form the settings key the tests look for: 3 and
    // 2 give "Level3_bonusCoin2". The trigger has radius 1 around the origin, so a body placed at
    // distance 0.5 overlaps it.
    SceneObject* level = Spawn(R"({"name": "Level", "components": [{"type": "LevelSettings", "levelIndex": 3}], "children": [
        {"name": "Coins", "children": [{"name": "Coin", "position": [0, 0], "components": [
          {"type": "CircleCollider", "radius": 1, "isTrigger": true},
          {"type": "Animator", "graph": {"parameters": {"CoinCollected": "trigger"}, "entry": "Spin", "states": {"Spin": {}}}},
          {"type": "BonusCoin", "_coinNumber": 2, "_bonusAmount": 50, "_coin": "Coins/Coin/Picture",
           "_textMoney": "Coins/Coin/Label:WorldText", "_animator": "Coins/Coin:Animator",
           "OnBonusCoinTaken": [{"target": "Taken:EventCounter", "op": "Count"}]}],
          "children": [{"name": "Picture", "scale": [2, 2]}, {"name": "Label", "components": [{"type": "WorldText"}]}]}]},
        {"name": "Taken", "components": [{"type": "EventCounter"}]}]})");
    taken = &Get<EventCounter>(level->Find("Taken"));
    Frame();
    return level;
  }
  SceneObject* Coin(SceneObject* level) const { return level->Find("Coins/Coin"); }
  int Taken() const { return taken->count; }
  EventCounter* taken = nullptr;
};

TEST_F(CoinTest, PaysOnceWhenTheRagdollTouchesIt) {
  SceneObject* level = Level();
  SceneObject* coin = Coin(level);
  EXPECT_EQ(Get<WorldText>(coin->Find("Label")).text, "+50");
  // This ball lies inside the trigger but lacks the ragdoll's tag, so a payment here would mean
  // the coin ignores tags.
  Ball({0.5f, 0}, "Untagged");
  Frame();
  EXPECT_EQ(Taken(), 0);

  // Both parts enter the trigger within one frame. A coin that marked itself taken too late would
  // count 2 and pay 100 instead of 50.
  Part({0, 0.5f});
  Part({0, -0.5f});  // two parts in the same step
  Frame();
  EXPECT_EQ(Taken(), 1);
  EXPECT_EQ(gm->GetPlayerCoins(), 50);
  EXPECT_EQ(store->GetInt("PlayerCoins"), 50);
  EXPECT_EQ(store->GetInt("Level3_bonusCoin2"), 1);
  EXPECT_TRUE(Playing("coin_01"));
  // The graph has one state and no transition, so nothing uses up the trigger before it is read
  // here.
  EXPECT_TRUE(Get<Animator>(coin).IsTriggerSet("CoinCollected"));
  EXPECT_TRUE(coin->activeSelf()) << "the collect animation hides it, not the code";
  // A part that arrives in a later frame must not be paid for either, although the coin object is
  // still active.
  Part({0.5f, 0});
  Frames(2);
  EXPECT_EQ(gm->GetPlayerCoins(), 50);
}

TEST_F(CoinTest, TheCoinSpinsAboutItsVerticalAxis) {
  SceneObject* coin = Coin(Level());
  auto& c = Get<BonusCoin>(coin);
  float start = c.SpinAngle();
  Frames(10);
  // Ten frames add 40 degrees, which is 4 degrees per frame.
  EXPECT_NEAR(c.SpinAngle(), start + 40, 1e-3f);
  // The picture's own x scale of 2 is kept as the full width and multiplied by the cosine of the
  // angle. From a start angle of 0, 40 degrees would give 2 * 0.766 = 1.53.
  float width = coin->Find("Picture")->transform().localScale().x;
  EXPECT_NEAR(width, 2 * std::cos(c.SpinAngle() / kDegPerRad), 1e-4f) << "seen edge-on, the picture narrows";
}

TEST_F(CoinTest, ATakenCoinStaysTakenAcrossRestartsUntilItsKeyIsErased) {
  SceneObject* level = Level();
  Part({0, 0});
  Frame();
  ASSERT_EQ(Taken(), 1);
  // Releasing the fire button ends the push but must leave the coin taken, so the next part finds
  // nothing to collect.
  RestartPush();
  Part({0, 0.5f});
  Frames(2);
  EXPECT_EQ(Taken(), 1) << "nothing resets it within the level copy";

  // The new scene replaces the old one, which leaves `level` and `taken` pointing at destroyed
  // objects until Level() is called again. The store belongs to the fixture and survives, so the
  // coin's key and the 50 coins carry over.
  StartScene();  // the next start of the game, same store
  level = Level();
  EXPECT_FALSE(Coin(level)->activeSelf()) << "hidden from the first frame";
  EXPECT_EQ(gm->GetPlayerCoins(), 50);
  Part({0, 0});
  Frames(2);
  EXPECT_EQ(gm->GetPlayerCoins(), 50);

  // The coin's key goes but the player's total stays, so taking the coin again brings 50 + 50 =
  // 100.
  store->DeleteKey("Level3_bonusCoin2");  // as the cheat menu does
  // The old copy is destroyed and a frame is run first, so that the new copy is built without a
  // second level beside it.
  level->Destroy();
  Frame();
  level = Level();
  EXPECT_TRUE(Coin(level)->activeSelf());
  Part({0, 0});
  Frames(2);
  EXPECT_EQ(gm->GetPlayerCoins(), 100);
}

class KeyTest : public ItemFixture {
 protected:
  // Both animator snippets end in a comma and turn into empty text when left out, so the JSON
  // stays valid either way. They are passed as arguments, which fmt does not scan again, so their
  // braces are single while those of the format string are doubled.
  SceneObject* Level(bool withAnimator) {
    SceneObject* level = Spawn(fmt::format(R"({{"name": "Level", "components": [{{"type": "KeyCollector"}}], "children": [
        {{"name": "Key", "components": [{{"type": "CircleCollider", "radius": 1, "isTrigger": true}}, {}
          {{"type": "Key", {} "_soundTaken": "key_01", "OnKeyTaken": [{{"target": "Door:EventCounter", "op": "Count"}}]}}]}}, {}]}})",
                             withAnimator ? R"({"type": "Animator", "graph": {"parameters": {"KeyTaken": "trigger", "KeyReady": "trigger"},
                                "entry": "Ready", "states": {"Ready": {}}}},)"
                                          : "",
                             withAnimator ? R"("KeyAnimator": "Key:Animator",)" : "", CounterJson("Door")));
    opened = &Get<EventCounter>(level->Find("Door"));
    return level;
  }
  EventCounter* opened = nullptr;
};

TEST_F(KeyTest, TakenOncePerPushAndReadyAgainAfterTheRestart) {
  SceneObject* level = Level(true);
  Frame();
  SceneObject* keyObject = level->Find("Key");
  auto& key = Get<Key>(keyObject);
  auto& animator = Get<Animator>(keyObject);
  // The parts come in separate frames, so the second contact meets a key that is already taken and
  // must not open the door again.
  Part({0, 0.5f});
  Frame();
  Part({0, -0.5f});
  Frame();
  EXPECT_EQ(opened->count, 1);
  EXPECT_TRUE(key.KeyTaken);
  EXPECT_TRUE(Playing("key_01"));
  EXPECT_TRUE(animator.IsTriggerSet("KeyTaken"));

  Get<KeyCollector>(level).RestoreAllKeys();
  EXPECT_FALSE(key.KeyTaken);
  EXPECT_TRUE(animator.IsTriggerSet("KeyReady"));
  // No transition in the graph could have consumed KeyTaken, so restoring the key must have
  // cleared it. A stale trigger could otherwise compete with KeyReady.
  EXPECT_FALSE(animator.IsTriggerSet("KeyTaken"));
  Part({0.5f, 0});
  Frame();
  EXPECT_EQ(opened->count, 2);
}

// KeyAnimator is left unset here, so both taking and restoring have to work without an animator to
// signal.
TEST_F(KeyTest, AKeyWithoutAnAnimatorIsTakenAndRestoredToo) {
  SceneObject* level = Level(false);
  Frame();
  Part({0, 0});
  Frame();
  EXPECT_EQ(opened->count, 1);
  Get<KeyCollector>(level).RestoreAllKeys();
  EXPECT_FALSE(Get<Key>(level->Find("Key")).KeyTaken);
}

class PinBallTest : public ItemFixture {
 protected:
  // `limit` reaches the counter through the ActionZone on the same object and is ignored when
  // `withZone` is false. No frame is run before returning, so the label must already be filled in
  // when Spawn() returns.
  PinBall& Pins(int limit, bool withZone = true) {
    SceneObject* o = Spawn(fmt::format(R"({{"name": "Pins", "components": [{}
        {{"type": "PinBall", "_amountText": "Label:WorldText",
          "_amountGradient": {{"colors": [["#FF0000", 0], ["#00FF00", 1]]}},
          "OnZeroAmount": [{{"target": "Zero:EventCounter", "op": "Count"}}]}}],
        "children": [{{"name": "Label", "components": [{{"type": "WorldText"}}]}}, {}]}})",
                                       withZone ? fmt::format(R"({{"type": "ActionZone", "_maxActionsAmount": {}}},)", limit) : "",
                                       CounterJson("Zero")));
    zeros = &Get<EventCounter>(o->Find("Zero"));
    label = &Get<WorldText>(o->Find("Label"));
    return Get<PinBall>(o);
  }
  // Red at none left, green at all left.
  void ExpectShows(const std::string& text, float fraction) const {
    // The gradient runs from pure red at 0 to pure green at 1. With 2 of 3 left the fraction is
    // 0.667, so red is 0.333 and green 0.667.
    EXPECT_EQ(label->text, text);
    EXPECT_NEAR(label->color.r, 1 - fraction, 1e-4f) << text;
    EXPECT_NEAR(label->color.g, fraction, 1e-4f) << text;
  }
  WorldText* label = nullptr;
  EventCounter* zeros = nullptr;
};

TEST_F(PinBallTest, CountsDownFromTheZonesLimitWithGradientColours) {
  PinBall& p = Pins(3);
  ExpectShows("3", 1);
  p.DecrementAmount();
  ExpectShows("2", 2.f / 3);
  p.DecrementAmount();
  ExpectShows("1", 1.f / 3);
  EXPECT_EQ(zeros->count, 0);
  p.DecrementAmount();
  ExpectShows("0", 0);
  EXPECT_EQ(zeros->count, 1) << "raised when the last one goes";
  // Going below zero still changes the text, but the colour stays at the red end and the event is
  // not raised a second time.
  p.DecrementAmount();
  ExpectShows("-1", 0);
  EXPECT_EQ(zeros->count, 1);
  p.Reset();
  ExpectShows("3", 1);
}

// A limit of 0 means no limit. The counter then shows a dash in the full colour, and four
// decrements neither change it nor raise the zero event.
TEST_F(PinBallTest, AZoneWithoutALimitShowsADash) {
  PinBall& p = Pins(0);
  ExpectShows("-", 1);
  for (int i = 0; i < 4; ++i) p.DecrementAmount();
  ExpectShows("-", 1);
  EXPECT_EQ(zeros->count, 0);
}

// With no zone to ask, the starting amount is 1, so the first decrement already raises the event.
TEST_F(PinBallTest, WithoutAZoneItCountsDownFromOne) {
  PinBall& p = Pins(0, /*withZone=*/false);
  ExpectShows("1", 1);
  p.DecrementAmount();
  ExpectShows("0", 0);
  EXPECT_EQ(zeros->count, 1);
}

}  // namespace
