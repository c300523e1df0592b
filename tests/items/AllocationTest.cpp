// A drop of a bomb rain and a shot of an object shooter allocate nothing once their rings exist:
// every operator new of this test program is counted.
#include "Scripts/Items/BombRain.h"
#include "Scripts/Items/ObjectShooter.h"
#include "tests/items/ItemFixture.h"
#include "tests/support/CountingAllocator.h"

using namespace hurtle;

namespace {

class AllocationTest : public ItemFixture {
 protected:
  void SetUp() override {
    ItemFixture::SetUp();
    // Pooled copies whose own activation costs nothing, so that only the ring's work is counted:
    // bodies without colliders (the real templates are counted by the last test).
    WriteResource("Test/PoolBomb", R"({"name": "PoolBomb", "components": [{"type": "RigidBody"},
        {"type": "Animator", "graph": {"parameters": {"Explode": false}, "entry": "Idle", "states": {"Idle": {}}}},
        {"type": "Bomb", "_explosionAnimator": ":Animator", "_bombObject": "Body"}], "children": [{"name": "Body"}]})");
    WriteResource("Test/PoolArrow", R"({"name": "PoolArrow", "components": [{"type": "RigidBody"},
        {"type": "AttackArrow", "_body": "Shaft", "_tagsToStick": ["Ragdoll"]}], "children": [{"name": "Shaft"}]})");
  }

  // Drops `times` bombs with a frame after each; returns the allocations of the drops alone.
  long long Drops(BombRain& rain, int times) {
    return Count(times, [&] {
      rain._currentTime = rain._bombFrequency;  // due now
      rain.OnFrame();
    });
  }
  long long Shots(ObjectShooter& shooter, int times) {
    return Count(times, [&] {
      shooter._currentTime = 0;  // only the shots forced here
      shooter._timeToShoot = true;
      shooter.OnFrame();
    });
  }
  template <class Fn>
  long long Count(int times, Fn&& action) {
    long long total = 0;
    for (int i = 0; i < times; ++i) {
      const long long before = counting_allocator::Allocations();
      action();
      total += counting_allocator::Allocations() - before;
      Frame();
    }
    return total;
  }
};

TEST_F(AllocationTest, ABombDropAllocatesNothing) {
  auto& rain = Get<BombRain>(Spawn(R"({"name": "Rain", "position": [0, 10], "components": [
      {"type": "BoxCollider", "size": [10, 2], "isTrigger": true},
      {"type": "BombRain", "_bombTemplate": "Test/PoolBomb", "_bombFrequency": 0.5, "_bombsAmount": 1000}]})"));
  Launch();
  const int ring = static_cast<int>(rain._poolArray.size());
  Drops(rain, 2 * ring);  // every copy shown, hidden by the ring and shown again
  const int before = rain._bombsCurrentAmount;
  EXPECT_EQ(Drops(rain, 20), 0);
  EXPECT_EQ(rain._bombsCurrentAmount, before - 20) << "each call dropped a bomb";
}

TEST_F(AllocationTest, AShotAllocatesNothing) {
  auto& shooter = Get<ObjectShooter>(Spawn(R"({"name": "Shooter", "components": [
      {"type": "ObjectShooter", "_shootingObjectTemplate": "Test/PoolArrow", "_startPoint": "Muzzle",
       "_shootSoundName": "shot_01", "_minRandomizeDirectionAngle": -5, "_maxRandomizeDirectionAngle": 5}],
      "children": [{"name": "Muzzle", "position": [1, 0]}]})"));
  Launch();
  const int ring = static_cast<int>(shooter._poolArray.size());
  Shots(shooter, 2 * ring);
  const int index = shooter._indexCurrent;
  EXPECT_EQ(Shots(shooter, 20), 0);
  EXPECT_EQ(shooter._indexCurrent, (index + 20 - 1) % ring + 1) << "each call fired the next copy of the ring";
}

// The real rain bomb and arrow: activating a copy rebuilds its collider shapes in the physics
// layer and rebinds its animator, and both reuse the storage of the copy's earlier activations.
TEST_F(AllocationTest, TheRealRainBombAndArrowAllocateNothingEither) {
  auto& rain = Get<BombRain>(Spawn(R"({"name": "Level", "children": [{"template": "Items/BombRain", "position": [0, 10],
      "override": {"BombRain": {"_bombsAmount": 1000}}}]})")->child(0));
  auto& shooter = Get<ObjectShooter>(Spawn(R"({"name": "Level", "children": [{"template": "Items/ArrowShooter"}]})")->child(0));
  Launch();
  Drops(rain, 2 * static_cast<int>(rain._poolArray.size()));
  Shots(shooter, 2 * static_cast<int>(shooter._poolArray.size()));
  EXPECT_EQ(Drops(rain, 20), 0);
  EXPECT_EQ(Shots(shooter, 20), 0);
}

}  // namespace
