// Moving, falling and spiked blocks, action zones, and the restart that puts a level back.
#include <fmt/format.h>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Items/ActionZone.h"
#include "Scripts/Items/Bomb.h"
#include "Scripts/Items/BombCollector.h"
#include "Scripts/Items/FallingBlock.h"
#include "Scripts/Items/FallingBlockCollector.h"
#include "Scripts/Items/Key.h"
#include "Scripts/Items/MovingBlock.h"
#include "Scripts/Items/MovingBlockRb.h"
#include "Scripts/Items/Spike.h"
#include "Scripts/Levels/LevelSettings.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "tests/items/ItemFixture.h"

using namespace hurtle;

namespace {

using BlockTest = ItemFixture;

// Spawns small objects from JSON, runs frames and checks poses, states and raised events.
// MovingBlock covers a fraction of the remaining way in each frame, whereas MovingBlockRb blends
// position and angle over a fixed leg time and needs a rigid body. The other tests disturb falling
// blocks, spikes, action zones or a whole level and then check that a reset or restart undoes it.
// A spawn is followed by at least one frame before results are read, so that creation is complete.
TEST_F(BlockTest, MovingBlockCoversTheCurvesFractionOfTheRemainingWayEachFrame) {
  using S = MovingBlock::MoveState;
  // x is the expected place of the block between its start at 0 and the target at 4. A constant
  // curve value of 0.5 gives 2 after one frame and 2 + 1 = 3 after two. A value of 1 reaches 4 in
  // one frame and, when cycling, is home again after the second. In the delay case 20 frames are
  // 0.4 s, still inside the 0.5 s of waiting.
  struct Case {
    const char* what;
    const char* fields;
    int frames;
    float x;
    S state;
  } cases[] = {
      {"speed 0 never advances a curve that starts at 0", R"("_curve": [[0, 0], [1, 1]], "_movingSpeed": 0)", 100, 0, S::forward},
      {"half the remaining way per frame", R"("_curve": [[0, 0.5]], "_movingSpeed": 1)", 2, 3, S::forward},
      {"a curve value of 1 snaps; without cycling it stops", R"("_curve": [[0, 1]], "_cycled": false)", 5, 4, S::stopped},
      {"cycling turns back on arrival", R"("_curve": [[0, 1]])", 1, 4, S::back},
      {"and forward again at the start", R"("_curve": [[0, 1]])", 2, 0, S::forward},
      {"the start delay holds it", R"("_curve": [[0, 1]], "_startDelay": 0.5)", 20, 0, S::forward},
      {"curve time grows with the speed", R"("_curve": [[0, 0], [0.01, 1]], "_movingSpeed": 50)", 2, 4, S::back},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In a fmt format string doubled braces stand for single ones, so the JSON doubles its own and
    // the lone pair takes the fields of the case.
    SceneObject* o = Spawn(fmt::format(R"({{"name": "Mover", "components": [{{"type": "MovingBlock", "_block": "Block",
        "_destination": "Target", "_currentState": "forward", {}}}],
        "children": [{{"name": "Block"}}, {{"name": "Target", "position": [4, 0]}}]}})",
                                       c.fields));
    Frame();  // creation; a start delay of 0 is over at the end of this frame
    Frames(c.frames);
    auto& m = Get<MovingBlock>(o);
    EXPECT_NEAR(o->Find("Block")->transform().position().x, c.x, 1e-4f);
    EXPECT_EQ(m._currentState, c.state);
    o->Destroy();
    Frame();
  }
}

TEST_F(BlockTest, MovingBlockWithoutADestinationStaysPut) {
  SceneObject* o = Spawn(R"({"name": "Mover", "components": [{"type": "MovingBlock", "_block": "Block",
      "_currentState": "forward", "_curve": [[0, 1]], "_movingSpeed": 1}], "children": [{"name": "Block", "position": [1, 2]}]})");
  Frames(20);
  // A curve value of 1 would jump to any target within a frame, so a missing destination read as
  // the origin would show up as 0, 0 instead of 1, 2.
  EXPECT_NEAR(o->Find("Block")->transform().position().x, 1, 1e-5f);
  EXPECT_NEAR(o->Find("Block")->transform().position().y, 2, 1e-5f);
}

class MovingBlockRbTest : public ItemFixture {
 protected:
  // Builds a mover whose leg runs in 2 s from x 0 and angle 0 to x 4 and angle 90, and stores it
  // in root for block(). The extra fields are appended to the component's JSON, which is why a
  // comma is put in front when there are any. Without a body the block keeps its collider.
  MovingBlockRb& Mover(const std::string& fields, bool withBody = true) {
    root = Spawn(fmt::format(R"({{"name": "Mover", "components": [{{"type": "MovingBlockRb", "_block": "Block",
        "_destination": "Target", "_movingTime": 2{}}}],
        "children": [{{"name": "Block", "components": [{}{{"type": "BoxCollider", "size": [2, 0.5]}}]}},
                     {{"name": "Target", "position": [4, 0], "angle": 90}}]}})",
                             fields.empty() ? "" : ", " + fields,
                             withBody ? R"({"type": "RigidBody", "bodyType": "Kinematic"}, )" : ""));
    Frame();
    return Get<MovingBlockRb>(root);
  }
  // Needs root, so Mover must have been called first.
  Transform& block() const { return root->Find("Block")->transform(); }
  SceneObject* root = nullptr;
};

TEST_F(MovingBlockRbTest, ALegTakesItsTimeAndTurnsBackOnceArrivalIsSeen) {
  MovingBlockRb& m = Mover(R"("_currentState": "forward")");
  Frames(50);  // one second of the two
  // Half the leg time gives half the way, 4 / 2 = 2, and half the turn, 90 / 2 = 45. A frame is a
  // hundredth of the leg, 0.04 in x and 0.9 degrees, so the tolerances leave room for the frame
  // that Mover has already run.
  EXPECT_NEAR(block().position().x, 2, 0.05f);
  EXPECT_NEAR(block().angle(), 45, 1.5f) << "the rotation blends too";
  Frames(45);
  // Counting the one in Mover, 96 of the leg's 100 frames have run, so the block must still be
  // short of its target.
  EXPECT_LT(block().position().x, 4);
  int steps = 0;
  // Waits for the change of state instead of assuming its exact frame; the cap of 10 keeps a block
  // that never turns from hanging the test.
  while (m._currentState == MovingBlockRb::MoveState::forward && steps < 10) {
    Frame();
    ++steps;
  }
  ASSERT_EQ(m._currentState, MovingBlockRb::MoveState::back);
  EXPECT_EQ(m._timeElapsed, 0) << "a cycling block starts back with the leg time 0";
  EXPECT_NEAR(block().position().x, 4, 1e-4f);
  EXPECT_NEAR(block().angle(), 90, 1e-3f);
  Frames(50);
  EXPECT_NEAR(block().position().x, 2, 0.05f);
}

TEST_F(MovingBlockRbTest, ANonCyclingBlockStartedBackStopsAtItsStartPose) {
  MovingBlockRb& m = Mover(R"("_currentState": "forward", "_cycled": false)");
  // Longer than the 2 s leg, so the block has arrived and its stop has been noticed.
  Seconds(2.5f);
  ASSERT_EQ(m._currentState, MovingBlockRb::MoveState::stopped);
  EXPECT_NEAR(block().position().x, 4, 1e-4f);
  m.StartMovingBack();
  Seconds(2.5f);
  EXPECT_EQ(m._currentState, MovingBlockRb::MoveState::stopped);
  EXPECT_NEAR(block().position().x, 0, 1e-4f);
  EXPECT_NEAR(block().angle(), 0, 1e-3f);
}

TEST_F(MovingBlockRbTest, AStoppedBlockStartedTowardWhereItStandsStaysThere) {
  // A door opened by one key and touched by a second: it must not snap shut and open again.
  MovingBlockRb& m = Mover(R"("_currentState": "forward", "_cycled": false)");
  Seconds(2.5f);
  ASSERT_EQ(m._currentState, MovingBlockRb::MoveState::stopped);
  m.StartMovingForward();
  // Each frame is checked, because a block that snapped to 0 and travelled again would be back at
  // 4 in the end and pass a single late check.
  for (int i = 0; i < 20; ++i) {
    Frame();
    ASSERT_NEAR(block().position().x, 4, 1e-4f) << "frame " << i << " after the second start";
  }
  m.StartMovingBack();
  Seconds(2.5f);
  ASSERT_NEAR(block().position().x, 0, 1e-4f);
  m.StartMovingBack();  // closed, and told to close again
  for (int i = 0; i < 20; ++i) {
    Frame();
    ASSERT_NEAR(block().position().x, 0, 1e-4f) << "frame " << i << " after the second close";
  }
  m.StartMovingForward();
  Seconds(1);
  // Half a leg after one second also shows that the ignored starts used up none of the time of
  // this one.
  EXPECT_NEAR(block().position().x, 2, 0.05f) << "and it still opens when told to";
}

TEST_F(MovingBlockRbTest, InstantlyBackPutsItHomeUntilTheNextStart) {
  MovingBlockRb& m = Mover(R"("_currentState": "forward")");
  Seconds(1);
  m.InstantlyBack();
  // Read without a frame in between: the block must be home as soon as the call returns. The
  // second spent waiting below then shows that the interrupted leg does not resume.
  EXPECT_NEAR(block().position().x, 0, 1e-5f);
  EXPECT_NEAR(block().angle(), 0, 1e-5f);
  Seconds(1);
  EXPECT_NEAR(block().position().x, 0, 1e-5f);
  EXPECT_EQ(m._currentState, MovingBlockRb::MoveState::stopped);
  m.StartMovingForward();
  Seconds(1);
  EXPECT_NEAR(block().position().x, 2, 0.05f) << "a fresh leg from the start";
}

TEST_F(MovingBlockRbTest, WithoutARigidBodyTheBlockNeverMoves) {
  Mover(R"("_currentState": "forward")", /*withBody=*/false);
  // More than a full leg, so a block that moved at all would have left its start by now.
  Seconds(2.5f);
  EXPECT_NEAR(block().position().x, 0, 1e-5f);
}

TEST_F(BlockTest, FallingBlocksComeBackShownStillAndOnTheirStartPose) {
  // B sits one level deeper than A, so a collector that looked only at direct children would find
  // one block instead of two.
  SceneObject* level = Spawn(R"({"name": "Level", "components": [{"type": "FallingBlockCollector"}], "children": [
      {"name": "A", "position": [0, 5], "angle": 10, "components": [{"type": "RigidBody", "bodyType": "Kinematic"},
        {"type": "BoxCollider", "size": [2, 0.5]}, {"type": "FallingBlock"}]},
      {"name": "Deep", "children": [{"name": "B", "position": [3, 5], "components": [{"type": "RigidBody", "bodyType": "Kinematic"},
        {"type": "BoxCollider", "size": [2, 0.5]}, {"type": "FallingBlock"}]}]}]})");
  Gravity({0, -9.81f});
  Frame();
  auto& collector = Get<FallingBlockCollector>(level);
  ASSERT_EQ(collector.allFallingBlocks.size(), 2u);
  SceneObject* a = level->Find("A");
  SceneObject* b = level->Find("Deep/B");
  // Gravity does not act on kinematic bodies, so the switch to dynamic is what starts the fall.
  Get<RigidBody>(a).SetBodyType(BodyType::Dynamic);
  Get<RigidBody>(b).SetBodyType(BodyType::Dynamic);
  Seconds(0.5f);
  // Hidden halfway through, while A keeps falling in view: the restore has to handle a hidden
  // block as well as a shown one.
  Get<FallingBlock>(b).HideBlock();
  Seconds(0.5f);
  // Free fall covers about 4.9 in one second, which puts A near 0.1. The check makes sure there is
  // a real displacement to undo.
  ASSERT_LT(a->transform().position().y, 3);

  collector.RestoreFallingBlocks();
  // Gives a leftover velocity or a body that is still dynamic time to carry the block off its
  // start pose.
  Frames(10);
  for (SceneObject* o : {a, b}) {
    SCOPED_TRACE(o->name());
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(Get<RigidBody>(o).bodyType(), BodyType::Kinematic);
    EXPECT_NEAR(o->transform().position().y, 5, 1e-4f) << "and it stays there";
  }
  EXPECT_NEAR(a->transform().angle(), 10, 1e-3f);
}

TEST_F(BlockTest, SpikeRaisesBothFlagsAfterItsDelayAndResetClearsThem) {
  SceneObject* o = Spawn(R"({"name": "Spike", "components": [
      {"type": "Animator", "graph": {"parameters": {"ShowSpike": false, "HideSpike": false}, "entry": "Down", "states": {"Down": {}}}},
      {"type": "Spike"}]})");
  Frame();
  auto& spike = Get<Spike>(o);
  auto& animator = Get<Animator>(o);
  spike.StartSpike();
  Seconds(0.2f);
  // Not yet raised after 0.2 s but raised after 0.4 s: the delay lies between the two.
  EXPECT_FALSE(animator.GetBool("ShowSpike"));
  Seconds(0.2f);
  EXPECT_TRUE(animator.GetBool("ShowSpike"));
  EXPECT_TRUE(animator.GetBool("HideSpike"));
  spike.StartSpike();
  Seconds(0.4f);
  // A second start leaves the flag raised instead of toggling it.
  EXPECT_TRUE(animator.GetBool("ShowSpike"));
  spike.Reset();
  // No frame runs after Reset, so it has to clear the animator's flags itself, at once.
  EXPECT_FALSE(animator.GetBool("ShowSpike"));
  EXPECT_FALSE(animator.GetBool("HideSpike"));
}

class ActionZoneTest : public ItemFixture {
 protected:
  // Spawns a 2 by 2 trigger zone at the origin whose enter and exit events each count into a child
  // object. enters and exits point at the counters of the latest zone, so they are set only once
  // this has been called.
  ActionZone& Zone(const std::string& fields) {
    SceneObject* o = Spawn(fmt::format(R"({{"name": "Zone", "components": [{{"type": "BoxCollider", "size": [2, 2], "isTrigger": true}},
        {{"type": "ActionZone", "OnZoneEnter": [{{"target": "Enters:EventCounter", "op": "Count"}}],
          "OnZoneExit": [{{"target": "Exits:EventCounter", "op": "Count"}}]{}}}], "children": [{}, {}]}})",
                                       fields.empty() ? "" : ", " + fields, CounterJson("Enters"), CounterJson("Exits")));
    enters = &Get<EventCounter>(o->Find("Enters"));
    exits = &Get<EventCounter>(o->Find("Exits"));
    Frame();
    return Get<ActionZone>(o);
  }
  void Leave(SceneObject* o) {
    // Far outside the 2 by 2 zone; the frame that follows lets physics report the end of the
    // overlap.
    Get<RigidBody>(o).SetPosition({20, 20});
    Frame();
  }
  EventCounter* enters = nullptr;
  EventCounter* exits = nullptr;
};

TEST_F(ActionZoneTest, AnEmptyTagListNeverRaisesAnything) {
  Zone("");
  // The part lies fully in reach of the zone, so zero events can only be the doing of the empty
  // tag list.
  SceneObject* p = Part({0, 0});
  Frame();
  Leave(p);
  EXPECT_EQ(enters->count, 0);
  EXPECT_EQ(exits->count, 0);
}

TEST_F(ActionZoneTest, TwoEntriesWithinThePauseRaiseOnce) {
  Zone(R"("ContactTags": ["Ragdoll"], "_pauseBeforeCanNextAction": 1)");
  Part({0, 0.5f});
  Part({0, -0.5f});
  Ball({0.5f, 0}, "ragdoll");  // tags are exact
  Frame();
  EXPECT_EQ(enters->count, 1);
  // Longer than the pause of 1 s. The count then grows by exactly one, so the entry swallowed
  // during the pause was dropped, not put off.
  Seconds(1.1f);
  Part({0.5f, 0});
  Frame();
  EXPECT_EQ(enters->count, 2);
}

TEST_F(ActionZoneTest, TheLimitCountsEntersAndExitsApartUntilReset) {
  ActionZone& zone = Zone(R"("ContactTags": ["Ragdoll"], "_maxActionsAmount": 2)");
  std::vector<SceneObject*> parts;
  // Three parts against a limit of two: the third entry, and later the third exit, must go
  // uncounted.
  for (Vec2 at : {Vec2{-0.6f, 0.5f}, Vec2{0, -0.5f}, Vec2{0.6f, 0.5f}}) {
    parts.push_back(Part(at));
    Frames(2);
  }
  EXPECT_EQ(enters->count, 2);
  EXPECT_EQ(exits->count, 0);
  for (SceneObject* p : parts) {
    Leave(p);
    Frame();
  }
  // Two exits are still raised after the entries have used up their own limit, so the two kinds do
  // not share one allowance.
  EXPECT_EQ(exits->count, 2);
  zone.Reset();
  Part({0, 0});
  Frames(2);
  // Reset renews the allowance of the zone, not the test's counter, so one more entry takes the
  // count from 2 to 3.
  EXPECT_EQ(enters->count, 3);
}

TEST_F(BlockTest, RestartPutsTheLevelsBombsBlocksAndKeysBack) {
  SceneObject* level = Spawn(R"({"name": "Level", "components": [
      {"type": "LevelSettings", "OnRestart": [{"target": "Restarts:EventCounter", "op": "Count"}]},
      {"type": "BombCollector"}, {"type": "FallingBlockCollector"}, {"type": "KeyCollector"}], "children": [
      {"name": "Bomb", "position": [10, 0], "components": [{"type": "CircleCollider", "radius": 1, "isTrigger": true}, {"type": "Bomb"}]},
      {"name": "Block", "position": [0, 5], "components": [{"type": "RigidBody", "bodyType": "Kinematic"},
        {"type": "BoxCollider", "size": [2, 0.5]}, {"type": "FallingBlock"}]},
      {"name": "Key", "position": [-10, 0], "components": [{"type": "CircleCollider", "radius": 1, "isTrigger": true}, {"type": "Key"}]},
      {"name": "Restarts", "components": [{"type": "EventCounter"}]}]})");
  auto& restarts = Get<EventCounter>(level->Find("Restarts"));
  Frame();
  ASSERT_TRUE(Get<LevelSettings>(level).bombCollector) << "taken when the level copy is created";
  SceneObject* buttonObject = scene->CreateObject("FireButton");
  auto* button = buttonObject->AddComponent<FireButton>();
  // No game is started here, so the button's manager, the current level and the permission to
  // restart are set by hand before Restart is called.
  button->_gameManager = gm;
  gm->currentLevel = level;
  gm->_canRestart = true;

  // From here each kind of item is put out of its starting state: the bomb hidden, the block
  // dynamic, moving and hidden, the key taken.
  level->Find("Bomb")->SetActive(false);
  Get<RigidBody>(level->Find("Block")).SetBodyType(BodyType::Dynamic);
  Get<RigidBody>(level->Find("Block")).SetVelocity({0, -3});
  level->Find("Block")->SetActive(false);
  Get<Key>(level->Find("Key")).KeyTaken = true;

  // No frame runs between this call and the checks, so the whole level must be restored by the
  // time it returns.
  button->Restart();

  EXPECT_TRUE(level->Find("Bomb")->activeSelf());
  SceneObject* block = level->Find("Block");
  EXPECT_TRUE(block->activeSelf());
  EXPECT_EQ(Get<RigidBody>(block).bodyType(), BodyType::Kinematic);
  EXPECT_NEAR(block->transform().position().y, 5, 1e-5f);
  EXPECT_FALSE(Get<Key>(level->Find("Key")).KeyTaken);
  // One restart raises the level's OnRestart event exactly once.
  EXPECT_EQ(restarts.count, 1);
}

}  // namespace
