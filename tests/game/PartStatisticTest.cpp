// Body parts: hit and fracture thresholds, their pay and cool-downs, the "+N" label, the tint,
// the contact counters and the departure check. Collisions are handed to the placed figure's
// parts as the physics reports them; the figure hangs kinematic, so nothing else touches it.
#include <fmt/format.h>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/WorldText.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// Counts the three class-wide events of the body parts while it lives.
struct PartEvents {
  int bone = 0, weak = 0, air = 0;
  std::uint64_t ids[3];
  PartEvents() {
    ids[0] = PartStatistic::OnBoneBreaking.Add([this] { ++bone; });
    ids[1] = PartStatistic::OnWeakRagdollHit.Add([this] { ++weak; });
    ids[2] = PartStatistic::OnRagdollIsOnAir.Add([this] { ++air; });
  }
  ~PartEvents() {
    PartStatistic::OnBoneBreaking.Remove(ids[0]);
    PartStatistic::OnWeakRagdollHit.Remove(ids[1]);
    PartStatistic::OnRagdollIsOnAir.Remove(ids[2]);
  }
};

class PartStatisticTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    // The cases' coins are those of the component's own prices; the scene tunes them.
    gm().PriceForStrongHit = 1;
    gm().PriceForBoneBreaking = 5;
    PlaceSubject(0, 0, 0);
  }
  // A fresh figure: every part with its first-contact state, counters of the push at 0.
  void FreshSubject() {
    FireButton::OnFireButtonChange.Invoke(false, 0);
    gm().CoinsForHitsPerPushAmount = gm().CoinsForBoneBreakingPerPushAmount = 0;
    gm().allDamagesPerPush.clear();
    gm().ZeroPlayerCoins();
    gm().ReInstantiateSubject(0);
    Frame();
  }
  // A part of a fresh figure; `mayFracture` as after the launch.
  PartStatistic& FreshPart(const std::string& name, bool mayFracture) {
    FreshSubject();
    PartStatistic& part = Part(name);
    if (mayFracture) part.SetFlagCanMakeFracture(true, 0);
    return part;
  }
  int Coins() const { return gm().CoinsForHitsPerPushAmount + gm().CoinsForBoneBreakingPerPushAmount; }
  bool Playing(const char* sound) const { return SourceOf(sound).isPlaying(); }
};

TEST_F(PartStatisticTest, CollisionSpeedDecidesBetweenTintPunchHitAndFracture) {
  struct Case {
    float speed;
    bool fractureAllowed;
    int hits, fractures, coins;
    int weakEvents, airEvents;
    bool punch;
    float minPitch, maxPitch;  // of the punch
    bool inAction;
  };
  const Case cases[] = {
      {3.99f, true, 0, 0, 0, 0, 0, false, 0, 0, false},
      {4.f, true, 0, 0, 0, 0, 0, true, 0.5f, 0.7f, true},
      {8.99f, true, 0, 0, 0, 0, 0, true, 0.5f, 0.7f, true},
      {9.f, true, 1, 0, 1, 1, 1, true, 0.7f, 1.f, true},
      {9.99f, true, 1, 0, 1, 1, 1, true, 0.7f, 1.f, true},
      {12.99f, true, 1, 0, 1 + 3, 1, 1, true, 0.7f, 1.f, true},
      {13.f, true, 0, 1, 5, 0, 1, false, 0, 0, true},
      {13.9f, true, 0, 1, 5, 0, 1, false, 0, 0, true},
      {20.5f, true, 0, 1, 5 + 7, 0, 1, false, 0, 0, true},
      // Before the launch the figure may not break: the hardest hit pays as a hit, without a punch.
      {20.5f, false, 1, 0, 1, 1, 1, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.speed, c.fractureAllowed ? "(may fracture)" : "(may not fracture)"));
    PartStatistic& head = FreshPart("Head", c.fractureAllowed);
    PartEvents events;
    const float scaleBefore = scene().time().timeScale();

    head.OnCollisionBegin(Hit("Ground", c.speed));

    EXPECT_EQ(gm().recordHitsAmount, c.hits);
    EXPECT_EQ(gm().recordBoneBreakingAmount, c.fractures);
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(gm().GetPlayerCoins(), c.coins);
    EXPECT_EQ(events.weak, c.weakEvents);
    EXPECT_EQ(events.air, c.airEvents);
    EXPECT_EQ(events.bone, c.fractures);
    EXPECT_EQ(Playing("punch_01"), c.punch);
    if (c.punch) {
      EXPECT_GE(SourceOf("punch_01").pitch(), c.minPitch);
      EXPECT_LE(SourceOf("punch_01").pitch(), c.maxPitch);
    }
    EXPECT_EQ(Playing("fracture_01"), c.fractures > 0);
    EXPECT_EQ(Find("Subject/Ragdoll/Head/Fracture").activeSelf(), c.fractures > 0);
    EXPECT_FLOAT_EQ(scene().time().timeScale(), c.fractures > 0 ? 0.15f : scaleBefore);
    EXPECT_EQ(head.ActionStarted(), c.inAction);
    EXPECT_EQ(gm().allDamagesPerPush.size(), c.speed >= 9 ? 1u : 0u);
    // The tint: red grows with the speed, shown at once.
    Color tint = Find("Subject/Ragdoll/Head").GetComponent<SpriteRenderer>()->material().GetColor("_ExtColor");
    EXPECT_NEAR(tint.r, c.speed / 19.f, 1e-5);
    EXPECT_NEAR(tint.g, 0.1f, 1e-6);
  }
}

// A body flung by an absurd force reports an absurd speed: the pay's excess is capped at 1000
// instead of overflowing into a negative balance.
TEST_F(PartStatisticTest, AnAbsurdSpeedPaysACappedFracture) {
  PartStatistic& head = FreshPart("Head", true);
  head.OnCollisionBegin(Hit("Ground", 1e30f));
  EXPECT_EQ(gm().recordBoneBreakingAmount, 1);
  EXPECT_EQ(gm().CoinsForBoneBreakingPerPushAmount, 5 + 1000);
  EXPECT_EQ(gm().GetPlayerCoins(), 5 + 1000);
}

TEST_F(PartStatisticTest, APaymentFloatsAsPlusNAtThePart) {
  PartStatistic& part = FreshPart("LowerLegFront", true);
  part.OnCollisionBegin(Hit("Ground", 16.4f));

  SceneObject& label = Find("Subject/CoinLabels/LowerLegFront");
  EXPECT_EQ(label.GetComponentInChildren<WorldText>(true)->text, "+8");
  EXPECT_TRUE(label.GetComponent<Animator>()->IsTriggerSet("Up"));
  Vec3 at = part.transform().position();
  EXPECT_NEAR(label.transform().position().x, at.x, 1e-5);
  EXPECT_NEAR(label.transform().position().y, at.y, 1e-5);

  // Without a label the part still pays.
  Part("UpperArmBack")._textCoinsContainer = nullptr;
  Part("UpperArmBack").OnCollisionBegin(Hit("Ground", 11.f));
  EXPECT_EQ(gm().CoinsForHitsPerPushAmount, 3);
}

TEST_F(PartStatisticTest, TheBonusComesFromTheLastPhysicalCollision) {
  PartStatistic& head = FreshPart("Head", true);
  head.OnCollisionBegin(Hit("Ground", 3));  // a touch that only tints
  head.MakeHit(12.5f);                      // a level item's blow
  EXPECT_EQ(gm().CoinsForHitsPerPushAmount, 1);
  head.MakeHit(25);
  EXPECT_EQ(gm().CoinsForBoneBreakingPerPushAmount, 5);
  EXPECT_EQ(gm().allDamagesPerPush, (std::vector<float>{12.5f, 25}));
}

TEST_F(PartStatisticTest, AStrongHitWithinHalfASecondIsNeitherCountedNorPaid) {
  PartStatistic& arm = FreshPart("UpperArmFront", false);
  PartEvents events;
  arm.OnCollisionBegin(Hit("Ground", 10.5f));
  Frames(5);
  const double punchPosition = SourceOf("punch_01").time();
  ASSERT_GT(punchPosition, 0);

  arm.OnCollisionBegin(Hit("Ground", 11.5f));  // 5 frames later: still cooling down
  EXPECT_EQ(events.weak, 2);
  EXPECT_EQ(events.air, 2);
  EXPECT_EQ(gm().allDamagesPerPush, (std::vector<float>{10.5f, 11.5f}));
  EXPECT_EQ(gm().recordHitsAmount, 1);
  EXPECT_EQ(gm().CoinsForHitsPerPushAmount, 2);
  EXPECT_EQ(SourceOf("punch_01").time(), punchPosition);  // not restarted

  RunGameSeconds(0.3);  // 0.5 s of game time since the first hit have not passed yet
  arm.OnCollisionBegin(Hit("Ground", 10));
  EXPECT_EQ(gm().recordHitsAmount, 1);
  RunGameSeconds(0.1);
  arm.OnCollisionBegin(Hit("Ground", 10));
  EXPECT_EQ(gm().recordHitsAmount, 2);
  EXPECT_EQ(gm().CoinsForHitsPerPushAmount, 2 + 2);
  EXPECT_EQ(SourceOf("punch_01").time(), 0);  // this one sounds
}

TEST_F(PartStatisticTest, ASecondFractureWithinTwoSecondsPaysAsAHit) {
  PartStatistic& leg = FreshPart("UpperLegBack", true);
  PartEvents events;
  leg.OnCollisionBegin(Hit("Ground", 15));
  ASSERT_EQ(events.bone, 1);
  scene().time().SetTimeScale(1);  // out of the slow motion, to see that the next hit does not slow
  Frames(10);
  const double crack = SourceOf("fracture_01").time();

  leg.OnCollisionBegin(Hit("Ground", 15));
  EXPECT_EQ(events.bone, 1);
  EXPECT_EQ(events.weak, 1);
  EXPECT_FLOAT_EQ(scene().time().timeScale(), 1.f);
  EXPECT_EQ(SourceOf("fracture_01").time(), crack);
  EXPECT_EQ(gm().recordBoneBreakingAmount, 1);
  EXPECT_EQ(gm().recordHitsAmount, 1);
  EXPECT_EQ(gm().CoinsForBoneBreakingPerPushAmount, 7);
  EXPECT_EQ(gm().CoinsForHitsPerPushAmount, 1);

  RunGameSeconds(1.7);  // 2 s after the fracture, counting the 10 frames
  leg.OnCollisionBegin(Hit("Ground", 15));
  EXPECT_EQ(events.bone, 1);
  RunGameSeconds(0.15);
  leg.OnCollisionBegin(Hit("Ground", 15));
  EXPECT_EQ(events.bone, 2);
  EXPECT_EQ(gm().recordBoneBreakingAmount, 2);
}

TEST_F(PartStatisticTest, WhatTheContactIsDecidesWhetherTheBoneMayBreak) {
  struct Case {
    const char* tag;
    float speed;
    bool fractures;
    int coins;
  };
  const Case cases[] = {
      {"Ground", 30, true, 5 + 17},
      {"Device", 17.9f, false, 1},  // the own vehicle below 18
      {"Device", 18, true, 5 + 5},
      {"DeviceNotDamagable", 30, false, 1},
      {"Projectile", 30, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {}", c.tag, c.speed));
    FreshSubject();
    FireButton::OnFireButtonChange.Invoke(true, 0);  // the launch allows fractures
    gm().CoinsForHitsPerPushAmount = gm().CoinsForBoneBreakingPerPushAmount = 0;
    Part("LowerTorso").OnCollisionBegin(Hit(c.tag, c.speed));
    EXPECT_EQ(gm().recordBoneBreakingAmount, c.fractures ? 1 : 0);
    EXPECT_EQ(Coins(), c.coins);
    FireButton::OnFireButtonChange.Invoke(false, 0);
  }
}

TEST_F(PartStatisticTest, TouchingTheOwnBodyCountsForNothing) {
  PartStatistic& head = FreshPart("Head", true);
  PartEvents events;
  head.OnCollisionBegin(Hit("Ragdoll", 30));
  EXPECT_EQ(gm().collisionAmountInMoment, 0);
  EXPECT_EQ(gm().collisionsWithVehicle, 0);
  EXPECT_EQ(events.air + events.weak + events.bone, 0);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(Playing("punch_01"));
  EXPECT_FALSE(head.ActionStarted());
  head.OnCollisionEnd(Hit("Ragdoll", 0));
  EXPECT_EQ(gm().collisionAmountInMoment, 0);
  EXPECT_EQ(gm().collisionsWithVehicle, 0);
}

TEST_F(PartStatisticTest, ContactsKeepTheGroundAndVehicleCounters) {
  struct Case {
    const char* tag;
    int groundWhileTouching, vehicleWhileTouching;
    int vehicleAfter;
  };
  const Case cases[] = {
      {"Ground", 1, 0, 0},
      {"DeviceFlying", 0, 0, 0},
      {"Device", 1, 1, 0},
      {"DeviceNotDamagable", 1, 1, 0},
      {"Projectile", 1, 1, 1},  // never counted off before the restart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    PartStatistic& foot = FreshPart("LowerLegBack", false);
    foot.OnCollisionBegin(Hit(c.tag, 1));
    EXPECT_EQ(gm().collisionAmountInMoment, c.groundWhileTouching);
    EXPECT_EQ(gm().collisionsWithVehicle, c.vehicleWhileTouching);
    foot.OnCollisionEnd(Hit(c.tag, 0));
    EXPECT_EQ(gm().collisionAmountInMoment, 0);
    EXPECT_EQ(gm().collisionsWithVehicle, c.vehicleAfter);
  }
}

TEST_F(PartStatisticTest, LeavingTheVehicleIsReportedAfterASecondOffIt) {
  FreshSubject();
  SubjectPusher& pusher = *gm().subjectPusher;
  pusher.SaveAndBlockAllHingeLimits();
  PartEvents events;
  Part("LowerTorso").OnCollisionBegin(Hit("Device", 1));
  Part("LowerArmFront").OnCollisionBegin(Hit("Device", 1));
  Part("LowerTorso").OnCollisionEnd(Hit("Device", 0));  // one part still holds on
  RunGameSeconds(0.5);
  EXPECT_EQ(events.air, 0);

  Part("LowerArmFront").OnCollisionEnd(Hit("Device", 0));  // the last vehicle contact ends
  RunGameSeconds(0.95);  // the second counts from here, not from the first part's leaving
  EXPECT_EQ(events.air, 0);
  EXPECT_TRUE(pusher._hingesBlocked);
  RunGameSeconds(0.1);
  EXPECT_EQ(events.air, 1);
  EXPECT_FALSE(pusher._hingesBlocked);
  EXPECT_FALSE(Active("Canvases/Fire"));  // the fire button hides itself

  // Back on the vehicle before the second is over: nothing is raised.
  Part("Head").OnCollisionBegin(Hit("Device", 1));
  Part("Head").OnCollisionEnd(Hit("Device", 0));
  RunGameSeconds(0.5);
  Part("UpperTorso").OnCollisionBegin(Hit("Device", 1));
  RunGameSeconds(1);
  EXPECT_EQ(events.air, 1);
}

TEST_F(PartStatisticTest, HitsFromTheWeakSpeedOnKeepThePartInActionAndMayFreeTheHinges) {
  struct Case {
    float speed;
    bool canUnblock;
    bool inAction, hingesFreed;
  };
  const Case cases[] = {{3.9f, true, false, false}, {4, true, true, true}, {4, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {}", c.speed, c.canUnblock));
    FreshSubject();
    SubjectPusher& pusher = *gm().subjectPusher;
    HingeJoint& neck = *Find("Subject/Ragdoll/Head").GetComponent<HingeJoint>();
    const JointAngleLimits limits = neck.limits();
    pusher.SaveAndBlockAllHingeLimits();
    gm().canUnblockHingesByForce = c.canUnblock;

    Part("Head").OnCollisionBegin(Hit("Ground", c.speed));
    EXPECT_EQ(Part("Head").ActionStarted(), c.inAction);
    EXPECT_EQ(!pusher._hingesBlocked, c.hingesFreed);
    EXPECT_FLOAT_EQ(neck.limits().min, c.hingesFreed ? limits.min : 0.f);
    EXPECT_FLOAT_EQ(neck.limits().max, c.hingesFreed ? limits.max : 0.f);
    gm().canUnblockHingesByForce = true;
  }
  // The action lasts 1 s of game time after the last hit.
  Part("Head").OnCollisionBegin(Hit("Ground", 6));
  RunGameSeconds(0.6);
  Part("Head").OnCollisionBegin(Hit("Ground", 6));
  RunGameSeconds(0.95);
  EXPECT_TRUE(Part("Head").ActionStarted());
  RunGameSeconds(0.1);
  EXPECT_FALSE(Part("Head").ActionStarted());
}

}  // namespace
