// Vehicle parts: the hard-hit sound and the broken joints that pay, on the cart of vehicle 1.
#include <fmt/format.h>

#include "Scripts/GameManager.h"
#include "Scripts/Subjects/VehiclePartStatistic.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// Calls the collision and joint-break handlers of vehicle parts and reads the outcome from the
// audio sources and from the game manager's counters. Before each test SetUp starts a game, places
// a subject and then zeroes the coins, so a balance found later was earned within the test. Two
// tests pass invented hits straight to the collision handler; the last also lets a real launch
// break joints.
class VehiclePartTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    PlaceSubject(1, 1, 0);
    gm().ZeroPlayerCoins();
  }
  // The reference belongs to the cart now in the scene: fetch it again after the subject is
  // re-instantiated, as the loop of the first test does. The part must exist, since the result is
  // dereferenced unchecked.
  VehiclePartStatistic& PartOfCart(const std::string& name) const {
    return *Find("Subject/Cart/" + name).GetComponent<VehiclePartStatistic>();
  }
};

TEST_F(VehiclePartTest, AHitSoundsFromARelativeSpeedAboveFive) {
  struct Case {
    const char* tag;
    float speed;
    bool sounds;
  };
  // The limit is exclusive: 5 stays silent and 5.01 sounds. Ragdoll at 30 shows that the tag can
  // rule out a hit whatever its speed.
  const Case cases[] = {{"Ground", 5, false}, {"Ground", 5.01f, true}, {"Ragdoll", 30, false}, {"Projectile", 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} at {}", c.tag, c.speed));
    gm().ReInstantiateSubject(0);  // stops the sounds and brings fresh parts
    Frame();
    PartOfCart("WheelFront").OnCollisionBegin(Hit(c.tag, c.speed));
    EXPECT_EQ(SourceOf("metal_hit_01").isPlaying(), c.sounds);
    if (c.sounds) {
      EXPECT_GE(SourceOf("metal_hit_01").pitch(), 0.8f);
      EXPECT_LE(SourceOf("metal_hit_01").pitch(), 1.f);
    }
  }
}

TEST_F(VehiclePartTest, APartSoundsAtMostOnceASecond) {
  VehiclePartStatistic& bed = PartOfCart("Bed");
  AudioSource& wood = SourceOf("wood_hit_01");
  bed.OnCollisionBegin(Hit("Ground", 9));
  Frames(3);
  const double position = wood.time();
  // Playback must have left 0, or the comparison after the second hit could not tell a restart
  // from a sound left alone.
  ASSERT_GT(position, 0);
  bed.OnCollisionBegin(Hit("Ground", 12));
  EXPECT_EQ(wood.time(), position);  // not restarted
  RunGameSeconds(1);
  bed.OnCollisionBegin(Hit("Ground", 12));
  EXPECT_EQ(wood.time(), 0);
}

TEST_F(VehiclePartTest, BrokenJointsOtherThanDistanceJointsPayAndSound) {
  VehiclePartStatistic& seat = PartOfCart("SeatBack");
  // The engine's report of a distance joint breaking on a vehicle part: nothing.
  seat.OnJointBreak(*Find("Subject/Ragdoll/LowerTorso").GetComponent<DistanceJoint>());
  EXPECT_EQ(gm().recordVehicleBreakingAmount, 0);
  EXPECT_EQ(gm().GetPlayerCoins(), 0);
  EXPECT_FALSE(SourceOf("vehicle_break_01").isPlaying());

  // A real break: the seat's fixed joint and one wheel's hinge give at the launch.
  Find("Subject/Cart/SeatBack").GetComponent<FixedJoint>()->SetBreakForce(0.001f);
  Find("Subject/Cart/WheelBack").GetComponent<HingeJoint>()->SetBreakForce(0.001f);
  // The break force is tiny, so the load of the launch snaps both joints and physics reports the
  // breaks.
  HoldAndRelease(0.1);
  Frames(3);
  EXPECT_EQ(Find("Subject/Cart/SeatBack").GetComponent<FixedJoint>(), nullptr);
  EXPECT_EQ(Find("Subject/Cart/WheelBack").GetComponent<HingeJoint>(), nullptr);
  // With a price of 0 the coin check below would hold even if nothing were paid.
  ASSERT_GT(gm().PriceForVehicleBreaking, 0);
  EXPECT_EQ(gm().recordVehicleBreakingAmount, 2);
  EXPECT_EQ(gm().CoinsForVehicleBreakingPerPushAmount, 2 * gm().PriceForVehicleBreaking);
  EXPECT_TRUE(SourceOf("vehicle_break_01").isPlaying());
}

}  // namespace
