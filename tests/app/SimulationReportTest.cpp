// The simulator's reports: the item coverage of a push (on a tiny level built here), its summary
// in the table, the CSV and the JSON, and the campaign's choice of pair and purchases.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Campaign.h"
#include "app/ItemCoverage.h"
#include "app/SimulationReport.h"
#include "tests/physics/PhysicsFixture.h"

namespace hurtle::test {
namespace {

class ItemCoverageTest : public PhysicsTest {
 protected:
  // A level root with plain ground, a plate (its collider one level down), a trigger in the fall
  // line and an item far away; the subject is a ball with a second part hanging below it.
  ItemCoverageTest() {
    level = Object("Level", {0, 0});
    SceneObject* ground = Object("Ground", {0, -0.5f}, 0, level);
    Box(ground, {200, 1});
    SceneObject* plate = Object("ItemPlate", {0, 0}, 0, level);
    Box(Object("Top", {0, 0.25f}, 0, plate), {4, 0.5f});
    SceneObject* zone = Object("ItemZone", {0, 4}, 0, level);
    Box(zone, {4, 1})->SetTrigger(true);
    Box(Object("ItemFar", {40, 1}, 0, level), {2, 2});
    subject = Object("Subject", {0, 8});
    SceneObject* ball = Object("Ball", {0, 8}, 0, subject);
    Body(ball);
    Circle(ball, 0.4f);
  }
  static bool Named(const SceneObject& o) { return o.name().rfind("Item", 0) == 0; }

  SceneObject* level = nullptr;
  SceneObject* subject = nullptr;
};

TEST_F(ItemCoverageTest, CountsWhatTheSubjectTouchedOrEntered) {
  ItemCoverage coverage(*level, *subject, Named);
  ASSERT_EQ(coverage.names(), (std::vector<std::string>{"ItemPlate", "ItemZone", "ItemFar"}));
  Step(120);  // the ball falls through the zone onto the plate
  EXPECT_EQ(coverage.met(), (std::vector<bool>{true, true, false}));
}

TEST_F(ItemCoverageTest, AnExplosionMeetsTheSubjectInItsRadiusOrCarriesOnAChain) {
  ItemCoverage coverage(*level, *subject, Named);
  Step(1);
  coverage.Exploded(2, {40, 1}, 5);  // far from the ball at (0, 8), and no chain yet
  EXPECT_FALSE(coverage.met()[2]);
  coverage.Exploded(1, {43, 1}, 5);  // within the far one's explosion, but that one was not met
  EXPECT_FALSE(coverage.met()[1]);
  coverage.Exploded(2, {3, 8}, 5);
  EXPECT_TRUE(coverage.met()[2]);
  coverage.Exploded(1, {7, 8}, 5);  // 4 from the met explosion, 7 from the ball: the chain
  EXPECT_TRUE(coverage.met()[1]);
  coverage.Exploded(7, {0, 8}, 5);  // no such item: ignored
  EXPECT_FALSE(coverage.met()[0]);
  // Something outside the level, or the level's plain ground, is no item.
  coverage.Touch(subject);
  coverage.Touch(level->Find("Ground"));
  EXPECT_EQ(coverage.met(), (std::vector<bool>{false, true, true}));
}

TEST_F(ItemCoverageTest, WhatLayInAMetExplosionIsMetWhereverItGoesOffLater) {
  ItemCoverage coverage(*level, *subject, Named);
  Step(1);
  coverage.Exploded(1, {0, 6}, 5);  // the zone's explosion, 2 below the ball: met
  ASSERT_TRUE(coverage.met()[1]);
  coverage.Exploded(2, {60, 1}, 5);  // the far item (at 40, 1) lay outside it: not met
  EXPECT_FALSE(coverage.met()[2]);
  coverage.Exploded(1, {38, 3}, 5);  // the zone goes off again, now next to the far item...
  coverage.Exploded(2, {70, 1}, 5);  // ...which, thrown away, goes off far from both
  EXPECT_TRUE(coverage.met()[2]);
  EXPECT_FALSE(coverage.met()[0]);
}

SimulatedPush Push(int coins, std::initializer_list<int> met, int items) {
  SimulatedPush p;
  p.result.coinsSum = coins;
  p.result.rested = true;
  p.itemCount = items;
  for (int i : met) p.SetMet(i);
  return p;
}

TEST(SimulationReportTest, CoveragePerItemInEveryForm) {
  SimulationRequest request;
  request.pushes = 4;
  // Item 70 sits in the second word of the bits.
  std::vector<std::string> names(71, "Filler");
  names[0] = "Kicker";
  names[1] = "Door";
  names[70] = "Bomb";
  const std::vector<SimulatedPush> pushes = {Push(10, {0, 70}, 71), Push(20, {0}, 71), Push(30, {0, 70}, 71),
                                             Push(40, {}, 71)};
  SimulationReport report(request, pushes, names);
  const std::vector<int> counts = report.ItemPushes();
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[70], 2);

  const nlohmann::ordered_json j = report.Json();
  EXPECT_EQ(j["items"][70], "Bomb");
  EXPECT_EQ(j["pushes"][0]["itemsMet"], nlohmann::ordered_json::array({0, 70}));
  EXPECT_EQ(j["summary"]["items"][0]["pushes"], 3);
  EXPECT_DOUBLE_EQ(j["summary"]["items"][0]["share"].get<double>(), 0.75);
  EXPECT_DOUBLE_EQ(j["summary"]["items"][1]["share"].get<double>(), 0.0);

  const std::string text = report.Text();
  EXPECT_NE(text.find("Kicker       3     75%\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Door         0      0%  <\n"), std::string::npos) << text;
  EXPECT_NE(text.find("69 of 71 items met in fewer than a quarter"), std::string::npos) << text;

  const std::string csv = report.Csv();
  EXPECT_NE(csv.find(",item:Kicker,item:Door,"), std::string::npos);
  // The mean row ends with the shares: 0.75 for the kicker, 0.5 for the last item, the bomb.
  const std::size_t mean = csv.find("\nmean,");
  ASSERT_NE(mean, std::string::npos);
  const std::string row = csv.substr(mean + 1, csv.find('\n', mean + 1) - mean - 1);
  EXPECT_NE(row.find(",0.75,0,"), std::string::npos) << row;
  EXPECT_EQ(row.substr(row.size() - 4), ",0.5") << row;
}

CampaignTable Table(std::vector<std::vector<double>> pay, std::vector<int> levels, std::vector<int> vehicles) {
  CampaignTable t;
  t.pay = std::move(pay);
  t.levelPrices = std::move(levels);
  t.vehiclePrices = std::move(vehicles);
  return t;
}

TEST(CampaignTest, PlaysTheBestOwnedPairAndBuysTheCheapestAffordable) {
  // Owning level 0 and vehicle 0, the player earns 10 a push: 6 pushes buy vehicle 1 (60); then
  // level 0 with vehicle 1 pays 25: 4 pushes give 100, level 1 (100). Everything owned.
  const CampaignPlan plan = Campaign::Plan(Table({{10, 25}, {30, 5}}, {0, 100}, {0, 60}));
  ASSERT_EQ(plan.steps.size(), 2u);
  EXPECT_FALSE(plan.steps[0].level);
  EXPECT_EQ(plan.steps[0].index, 1);
  EXPECT_EQ(plan.steps[0].pushes, 6);
  EXPECT_EQ(plan.steps[0].playedVehicle, 0);
  EXPECT_TRUE(plan.steps[1].level);
  EXPECT_EQ(plan.steps[1].pushes, 4);
  EXPECT_EQ(plan.steps[1].playedLevel, 0);
  EXPECT_EQ(plan.steps[1].playedVehicle, 1);
  EXPECT_DOUBLE_EQ(plan.steps[1].payPerPush, 25);
  EXPECT_EQ(plan.totalPushes, 10);
  EXPECT_EQ(plan.longestStep, 6);
  EXPECT_TRUE(plan.complete);
}

TEST(CampaignTest, LeftoverBuysAtOnceAndEqualPricesBuyTheLevelFirst) {
  // Level 1 and vehicle 1 cost the same: the level goes first. The balance carries over.
  const CampaignPlan plan =
      Campaign::Plan(Table({{15, 15, 15}, {15, 15, 15}}, {0, 50}, {0, 50, 50}));
  ASSERT_EQ(plan.steps.size(), 3u);
  EXPECT_TRUE(plan.steps[0].level);
  EXPECT_EQ(plan.steps[0].pushes, 4);  // 60 >= 50
  EXPECT_FALSE(plan.steps[1].level);
  EXPECT_EQ(plan.steps[1].index, 1);
  EXPECT_EQ(plan.steps[1].pushes, 3);  // 10 + 45 >= 50
  EXPECT_EQ(plan.steps[2].index, 2);
  EXPECT_EQ(plan.steps[2].pushes, 3);
  EXPECT_DOUBLE_EQ(plan.steps[2].balanceAfter, 0);

  // One push of 40 buys vehicle 1 (10), and the 30 left buy level 1 without another push.
  const CampaignPlan leftover = Campaign::Plan(Table({{40, 40}, {40, 40}}, {0, 30}, {0, 10}));
  ASSERT_EQ(leftover.steps.size(), 2u);
  EXPECT_EQ(leftover.steps[0].pushes, 1);
  EXPECT_FALSE(leftover.steps[0].level);
  EXPECT_EQ(leftover.steps[1].pushes, 0);
  EXPECT_EQ(leftover.totalPushes, 1);
}

TEST(CampaignTest, StallsWhenNothingOwnedPays) {
  const CampaignPlan plan = Campaign::Plan(Table({{0, 50}, {0, 50}}, {0, 100}, {0, 10}));
  EXPECT_FALSE(plan.complete);
  EXPECT_TRUE(plan.steps.empty());
}

TEST(CampaignTest, PayOutOfOrderNamesVehiclesBeatenByACheaperOne) {
  const CampaignTable t = Table({{10, 20, 30}, {10, 40, 30}, {50, 20, 30}}, {0, 1, 2}, {0, 100, 200});
  EXPECT_EQ(Campaign::PayOutOfOrder(t), (std::vector<std::vector<int>>{{}, {2}, {1, 2}}));
}

TEST(CampaignTest, PriceRankCorrelationPerLevel) {
  // Rising pay, falling pay, one swap among four, equal pay, and a tie (mean ranks 2.5, 2.5).
  const CampaignTable t = Table({{1, 2, 3, 4}, {4, 3, 2, 1}, {1, 3, 2, 4}, {5, 5, 5, 5}, {1, 7, 7, 9}},
                                {0, 1, 2, 3, 4}, {0, 100, 200, 300});
  const std::vector<double> r = Campaign::PriceRankCorrelation(t);
  ASSERT_EQ(r.size(), 5u);
  EXPECT_DOUBLE_EQ(r[0], 1);
  EXPECT_DOUBLE_EQ(r[1], -1);
  EXPECT_DOUBLE_EQ(r[2], 0.8);
  EXPECT_DOUBLE_EQ(r[3], 0);
  EXPECT_NEAR(r[4], 4.5 / std::sqrt(5 * 4.5), 1e-12);
  const std::string text = Campaign::Text(t, Campaign::Plan(t));
  EXPECT_NE(text.find("at least 0.6 on 3\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace hurtle::test
