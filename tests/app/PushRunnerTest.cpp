// The simulator's pushes, one frame per physics step with nothing drawn, end exactly as the same
// pushes drawn frame by frame as in the window: on every level with every vehicle, the same records,
// coins and rest time. A runner plays a push the same whatever it played before.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Campaign.h"
#include "app/PushRunner.h"
#include "app/Simulator.h"
#include "app/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace {

class PushRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hurtle::Log::SetStderr(false);
    std::string error;
    dir = std::make_unique<ScratchDir>(error);
    ASSERT_FALSE(dir->path().empty()) << error;
    hurtle::Paths::SetDataRoot(dir->path());
  }
  std::unique_ptr<ScratchDir> dir;
};

// Every recorded figure of a push, for one comparison with a readable difference.
std::string Figures(const PushOutcome& o) {
  const PushResult& r = o.result;
  return Describe(r) + "\nrested " + std::to_string(r.rested) + " after " + std::to_string(r.secondsToRest) +
         " s; game " + std::to_string(o.gameSeconds) + " s, watched " + std::to_string(o.watchedSeconds) + " s";
}

PushRequest Push(int level, int vehicle, float charge) {
  PushRequest p;
  p.level = level;
  p.vehicle = vehicle;
  p.pose = 0;
  p.charge = charge;
  p.maxGameSeconds = 40;
  return p;
}

// One case per level, so the levels share the processors.
class EveryVehicleOnLevel : public PushRunnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryVehicleOnLevel, EndsAsWhenDrawn) {
  const int level = GetParam();
  const auto push = [&](int vehicle) {
    return Push(level, vehicle, 0.35f + 0.05f * static_cast<float>((level + vehicle) % 12));
  };
  const auto seed = [&](int vehicle) { return 1000 + static_cast<std::uint64_t>(level * 100 + vehicle); };
  // The screen of a small window: drawing at this size is cheap, and the headless game is told
  // the same size, since the touches of the self-launching subjects are placed in its pixels.
  std::vector<PushOutcome> fast;
  std::string error;
  {
    const PushRunner headless(false, 480, 270);
    for (PushOutcome o; headless.Play(push(static_cast<int>(fast.size())), seed(static_cast<int>(fast.size())), o, error);)
      fast.push_back(o);
  }
  EXPECT_NE(error.find("no vehicle"), std::string::npos) << error;  // past the last vehicle
  EXPECT_EQ(fast.size(), 13u);
  const PushRunner drawn(true, 480, 270);
  for (int vehicle = 0; vehicle < static_cast<int>(fast.size()); ++vehicle) {
    PushOutcome full;
    ASSERT_TRUE(drawn.Play(push(vehicle), seed(vehicle), full, error)) << error;
    EXPECT_EQ(Figures(fast[static_cast<std::size_t>(vehicle)]), Figures(full)) << "level " << level << ", vehicle " << vehicle;
    EXPECT_GT(full.gameSeconds, 0) << "level " << level << ", vehicle " << vehicle;
  }
}

// Every level of the catalogue (the last case checks that it is the last).
INSTANTIATE_TEST_SUITE_P(AllLevels, EveryVehicleOnLevel, ::testing::Range(0, 12));

TEST_F(PushRunnerTest, TheCatalogueHasTwelveLevels) {
  PushOutcome o;
  std::string error;
  EXPECT_FALSE(PushRunner().Play(Push(12, 0, 0.5f), 1, o, error));
  EXPECT_NE(error.find("there is no level 12"), std::string::npos) << error;
}

// Pushes that once never came to rest at the simulator's pace, one frame per physics step.
TEST_F(PushRunnerTest, APushComesToRestEvenWithALimbJammedInPlace) {
  struct Case {
    int level, vehicle;
    float charge;
    std::uint64_t seed;
  };
  // Each of these, without the rest rule's still window (a body within 0.25 units and 15 degrees for
  // a whole second is still), shakes above the stop speed until the push is cut off.
  const Case cases[] = {
      // On the Stairs the slingshot's figure ends on the run short of the lift, a limb shaking on
      // the spot above the stop speed.
      {0, 4, 0.81648415f, 11044791669736674407ull},
      // On the Drop the cart's rider ends on the floor pressed against the wooden block, the same way.
      {1, 1, 0.46078244f, 903064442080546241ull},
  };
  const PushRunner runner;
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("level {} vehicle {} charge {} seed {}", c.level, c.vehicle, c.charge, c.seed));
    PushRequest request = Push(c.level, c.vehicle, c.charge);
    request.framePerStep = true;
    std::string error;
    PushOutcome o;
    ASSERT_TRUE(runner.Play(request, c.seed, o, error)) << error;
    EXPECT_TRUE(o.result.rested) << Figures(o);
    EXPECT_LT(o.result.secondsToRest, 20) << Figures(o);
  }
}

TEST_F(PushRunnerTest, APushPlaysTheSameWhateverCameBeforeIt) {
  std::string error;
  PushOutcome alone, again, other;
  const PushRunner runner;
  ASSERT_TRUE(runner.Play(Push(7, 1, 0.8f), 42, alone, error)) << error;
  ASSERT_TRUE(runner.Play(Push(3, 5, 0.4f), 9, other, error)) << error;
  ASSERT_TRUE(runner.Play(Push(7, 1, 0.8f), 42, again, error)) << error;
  EXPECT_EQ(Figures(alone), Figures(again));
  EXPECT_GT(alone.result.hits, 0);
}

// The simulator's pushes play in copies of one placed game and send back what they recorded; the
// same pushes, each in a fresh game drawn frame by frame, record the same coverage and figures.
TEST_F(PushRunnerTest, TheSimulatorRecordsWhatTheFullGameRecords) {
  SimulationRequest request;
  request.level = 7;
  request.vehicle = 1;
  request.pushes = 2;
  request.chargeMin = 0.3f;
  request.chargeMax = 0.9f;
  request.seed = 11;
  request.maxGameSeconds = 40;
  request.jobs = 2;
  std::vector<SimulatedPush> pushes;
  std::vector<std::string> items;
  std::string error;
  ASSERT_TRUE(Simulator::Run(request, pushes, error, {}, &items)) << error;
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_FALSE(items.empty());
  const PushRunner drawn(true, 480, 270);
  int met = 0;
  for (const SimulatedPush& fast : pushes) {
    SimulatedPush full;
    full.charge = fast.charge;
    full.seed = fast.seed;
    ASSERT_TRUE(Simulator::PlayOne(drawn, request, full, error)) << error;
    SCOPED_TRACE(fmt::format("charge {} seed {}", fast.charge, fast.seed));
    EXPECT_EQ(Figures({fast.result, fast.gameSeconds, fast.watchedSeconds}),
              Figures({full.result, full.gameSeconds, full.watchedSeconds}));
    EXPECT_EQ(fast.itemCount, static_cast<int>(items.size()));
    EXPECT_EQ(fast.itemCount, full.itemCount);
    EXPECT_EQ(fast.reachX, full.reachX);
    for (int i = 0; i < full.itemCount; ++i) {
      EXPECT_EQ(fast.Met(i), full.Met(i)) << items[static_cast<std::size_t>(i)];
      met += full.Met(i);
    }
  }
  EXPECT_GT(met, 0);
}

// The campaign shares whole pairs out to workers: each pair's median is the one it has when the
// pairs are played one after another here, and a pair that cannot be played fails the whole run.
TEST_F(PushRunnerTest, CampaignWorkersGiveTheMediansOfOneJob) {
  SimulationRequest base;
  base.pushes = 2;
  base.chargeMin = 0.4f;
  base.chargeMax = 0.9f;
  base.seed = 5;
  base.maxGameSeconds = 30;
  const std::vector<CampaignPair> pairs = {{0, 0, 0}, {7, 1, 0}, {3, 5, 0}, {0, 2, 0}};
  std::vector<double> alone, shared;
  std::string error;
  base.jobs = 1;
  ASSERT_TRUE(Campaign::MedianPays(base, pairs, alone, error)) << error;
  base.jobs = 3;
  std::vector<int> heard;
  ASSERT_TRUE(Campaign::MedianPays(base, pairs, shared, error, [&](int done, int all) {
    EXPECT_EQ(all, 4);
    heard.push_back(done);
  })) << error;
  EXPECT_EQ(alone, shared);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_GT(*std::max_element(alone.begin(), alone.end()), 0);

  std::vector<CampaignPair> broken = pairs;
  broken[2].vehicle = 999;
  EXPECT_FALSE(Campaign::MedianPays(base, broken, shared, error));
  EXPECT_NE(error.find("no vehicle 999"), std::string::npos) << error;
}

}  // namespace
