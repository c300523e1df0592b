#pragma once
/// The campaign: how many pushes a player needs to own the whole catalogue. The player starts
/// with no coins, level 0 and vehicle 0, always plays the best-paying pair of an owned level and
/// an owned vehicle (best pose), and after every push buys the cheapest item (level or vehicle)
/// the balance affords, as long as one is affordable. A push pays the pair's median pay from the
/// simulator, so the plan is exact given the table; a stall (nothing owned pays) ends it.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "app/Simulator.h"

struct CampaignTable {
  /// pay[level][vehicle]: median coins per push; pose[level][vehicle] the pose that gives it.
  std::vector<std::vector<double>> pay;
  std::vector<std::vector<int>> pose;
  std::vector<int> levelPrices, vehiclePrices;
  int levels() const { return static_cast<int>(levelPrices.size()); }
  int vehicles() const { return static_cast<int>(vehiclePrices.size()); }
};

/// One level, vehicle and pose of the sweep.
struct CampaignPair {
  int level = 0, vehicle = 0, pose = 0;
  bool operator==(const CampaignPair&) const = default;
};

struct CampaignStep {
  bool level = true;  // bought a level (else a vehicle)
  int index = 0, price = 0;
  /// The pushes since the previous purchase, all on this pair.
  int pushes = 0;
  int playedLevel = 0, playedVehicle = 0, playedPose = 0;
  double payPerPush = 0;
  double balanceAfter = 0;
};

struct CampaignPlan {
  std::vector<CampaignStep> steps;
  int totalPushes = 0, longestStep = 0;
  /// False when the player could not afford the rest (nothing owned pays).
  bool complete = true;
};

class Campaign {
 public:
  /// Fills the table from the game's catalogue and prices: `base.pushes` simulated pushes (with
  /// its charges, seed and jobs) for every level, vehicle and pose. `progress` hears (pairs done,
  /// pairs in all).
  static bool Measure(const SimulationRequest& base, CampaignTable& table, std::string& error,
                      const std::function<void(int, int)>& progress = {});
  /// The parts of Measure, for a sweep shared out over machines: the catalogue and prices (the
  /// pay table sized, empty) with each vehicle's pose count; every pair in the sweep's order; the
  /// median pay of `base.pushes` pushes of one pair; and a pair's median noted in the table (the
  /// best pose kept, the first at equal pay when noted in the sweep's order).
  static bool Catalogue(CampaignTable& table, std::vector<int>& poses, std::string& error);
  static std::vector<CampaignPair> Pairs(const CampaignTable& table, const std::vector<int>& poses);
  static bool MedianPay(const SimulationRequest& base, const CampaignPair& pair, double& median, std::string& error);
  /// MedianPay of every pair, in the pairs' order. With `base.jobs` above 1 the pairs are shared
  /// out to that many worker processes, each preparing and playing whole pairs (their pushes one
  /// after another); the medians are the same as with one job. `progress` hears (pairs done, pairs).
  static bool MedianPays(const SimulationRequest& base, const std::vector<CampaignPair>& pairs,
                         std::vector<double>& medians, std::string& error,
                         const std::function<void(int, int)>& progress = {});
  static void Note(CampaignTable& table, const CampaignPair& pair, double median);
  static CampaignPlan Plan(const CampaignTable& table);
  static std::string Text(const CampaignTable& table, const CampaignPlan& plan);
  static std::string Csv(const CampaignPlan& plan);
  static nlohmann::ordered_json Json(const CampaignTable& table, const CampaignPlan& plan);
  /// Per level, the vehicles whose median pay is below that of a cheaper vehicle on the same level.
  static std::vector<std::vector<int>> PayOutOfOrder(const CampaignTable& table);
  /// Per level, the rank correlation (Spearman's, ties given their mean rank) between the
  /// vehicles' prices and their median pay: 1 when pay rises with the price throughout, 0 when a
  /// level pays every vehicle alike.
  static std::vector<double> PriceRankCorrelation(const CampaignTable& table);
  /// The correlation from which a level counts as paying more for dearer vehicles.
  static constexpr double kRisingPay = 0.6;
};
