/*
 * Measures what a push earns with each level, vehicle and pose, then plays out a buyer who always
 * takes the cheapest item still missing. Measure reads prices and pose counts from a temporary
 * game, runs the simulator over all combinations and keeps the best pose of each level and vehicle
 * in the table. Plan and the two price checks work from that table alone, and the writers turn the
 * table, the plan or both into text, CSV or JSON. The methods share no state beyond what is
 * passed, so the table has to be filled before it is planned or printed.
 */
#include "app/Campaign.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Scripts/GameManager.h"
#include "app/GameHost.h"
#include "app/SimulationReport.h"

using json = nlohmann::ordered_json;

// Starts a game with an in-memory store, so measuring doesn't depend on saved progress. The pay
// and pose grids are created here at full size with zeros; Note later writes into them by index
// and never grows them.
bool Campaign::Catalogue(CampaignTable& table, std::vector<int>& poses, std::string& error) {
  HostOptions ho;
  ho.inMemoryStore = true;
  ho.scriptedServices = true;
  auto host = GameHost::Create(ho, error);
  if (!host) return false;
  GameManager* gm = host->game();
  const int levels = gm->LevelsAmount(), vehicles = gm->SubjectsAmount();
  // Longer price tables are accepted and cut to the catalogue's length below; shorter ones would
  // make those copies read past the end.
  if (static_cast<int>(gm->LevelPriceValues.size()) < levels ||
      static_cast<int>(gm->VehiclePriceValues.size()) < vehicles) {
    error = "the price tables are shorter than the catalogues";
    return false;
  }
  table.levelPrices.assign(gm->LevelPriceValues.begin(), gm->LevelPriceValues.begin() + levels);
  table.vehiclePrices.assign(gm->VehiclePriceValues.begin(), gm->VehiclePriceValues.begin() + vehicles);
  poses.clear();
  for (int v = 0; v < vehicles; ++v) {
    gm->SetCurrentVehicle(v);
    // A vehicle without listed poses counts as having one, so it is still measured, as pose 0.
    poses.push_back(std::max(1, static_cast<int>(gm->currentListOfPoses.size())));
  }
  table.pay.assign(static_cast<std::size_t>(levels), std::vector<double>(poses.size(), 0));
  table.pose.assign(static_cast<std::size_t>(levels), std::vector<int>(poses.size(), 0));
  return true;
}

// The poses of one level and vehicle stand next to each other, starting with 0, and Note depends
// on that order. Two levels and vehicles with 1 and 3 poses give 2 x (1 + 3) = 8 entries.
std::vector<CampaignPair> Campaign::Pairs(const CampaignTable& table, const std::vector<int>& poses) {
  std::vector<CampaignPair> pairs;
  for (int l = 0; l < table.levels(); ++l)
    for (int v = 0; v < table.vehicles(); ++v)
      for (int p = 0; p < poses[static_cast<std::size_t>(v)]; ++p) pairs.push_back({l, v, p});
  return pairs;
}

// Level, vehicle and pose of `base` are replaced; its other settings apply to every pair alike,
// which keeps the medians comparable. On failure `median` is left untouched.
bool Campaign::MedianPay(const SimulationRequest& base, const CampaignPair& pair, double& median, std::string& error) {
  SimulationRequest r = base;
  r.level = pair.level;
  r.vehicle = pair.vehicle;
  r.pose = pair.pose;
  std::vector<SimulatedPush> pushes;
  if (!Simulator::Run(r, pushes, error)) return false;
  std::vector<double> sums;
  for (const SimulatedPush& push : pushes) sums.push_back(push.result.coinsSum);
  median = SimulationReport::Median(std::move(sums));
  return true;
}

void Campaign::Note(CampaignTable& table, const CampaignPair& pair, double median) {
  double& best = table.pay[static_cast<std::size_t>(pair.level)][static_cast<std::size_t>(pair.vehicle)];
  // Pose 0 writes unconditionally and so sets the starting value; later poses must pay strictly
  // more. Medians of 40, 55 and 55 leave 55 with pose 1.
  if (pair.pose == 0 || median > best) {
    best = median;
    table.pose[static_cast<std::size_t>(pair.level)][static_cast<std::size_t>(pair.vehicle)] = pair.pose;
  }
}

// Each median is stored at the index of its pair, so the result has the same order whether the
// pairs run one by one or are finished by workers in any order. With several jobs, `progress`
// therefore counts finished pairs and doesn't tell which ones they are.
bool Campaign::MedianPays(const SimulationRequest& base, const std::vector<CampaignPair>& pairs,
                          std::vector<double>& medians, std::string& error,
                          const std::function<void(int, int)>& progress) {
  const int count = static_cast<int>(pairs.size());
  medians.assign(pairs.size(), 0);
  int done = 0;
  if (base.jobs <= 1 || count <= 1) {
    for (int i = 0; i < count; ++i) {
      if (!MedianPay(base, pairs[static_cast<std::size_t>(i)], medians[static_cast<std::size_t>(i)], error)) return false;
      if (progress) progress(++done, count);
    }
    return true;
  }
  // Preparing a pair (a game started, the level and the subject placed) costs more than a few of
  // its pushes, so whole pairs go to the workers rather than the pushes of one pair at a time.
  SimulationRequest one = base;
  // Keeps the inner run from splitting its pushes again: with 8 jobs, 8 workers could otherwise
  // ask for 64.
  one.jobs = 1;
  return Simulator::ShareOutValues<double>(
      count, base.jobs,
      [&](int i, double& median, std::string& failure) {
        return MedianPay(one, pairs[static_cast<std::size_t>(i)], median, failure);
      },
      [&](int i, const double& median) {
        medians[static_cast<std::size_t>(i)] = median;
        // `done` is a plain int, so this callback relies on being called one at a time.
        if (progress) progress(++done, count);
      },
      error);
}

bool Campaign::Measure(const SimulationRequest& base, CampaignTable& table, std::string& error,
                       const std::function<void(int, int)>& progress) {
  std::vector<int> poses;
  if (!Catalogue(table, poses, error)) return false;
  const std::vector<CampaignPair> pairs = Pairs(table, poses);
  std::vector<double> medians;
  if (!MedianPays(base, pairs, medians, error, progress)) return false;
  // In the sweep's order, so that of equal pays the first pose is kept.
  for (std::size_t i = 0; i < pairs.size(); ++i) Note(table, pairs[i], medians[i]);
  return true;
}

// Each round picks the next purchase, finds the best-paying owned pair, earns what is lacking with
// it and buys. A round either marks one more item as owned or leaves the loop, so the loop ends.
// An item bought in one round can be played from the next round on.
CampaignPlan Campaign::Plan(const CampaignTable& t) {
  CampaignPlan plan;
  std::vector<bool> levelOwned(static_cast<std::size_t>(t.levels()), false);
  std::vector<bool> vehicleOwned(static_cast<std::size_t>(t.vehicles()), false);
  // The first level and the first vehicle are free: their prices are never looked at and they
  // don't appear as steps.
  if (!levelOwned.empty()) levelOwned[0] = true;
  if (!vehicleOwned.empty()) vehicleOwned[0] = true;
  double balance = 0;
  int pushes = 0;  // since the last purchase
  for (;;) {
    // The cheapest unowned item, levels first at equal prices; and whether it is affordable.
    int bestPrice = -1, bestIndex = -1;
    bool bestLevel = true;
    for (int pass = 0; pass < 2; ++pass) {
      const bool isLevel = pass == 0;
      const std::vector<int>& prices = isLevel ? t.levelPrices : t.vehiclePrices;
      const std::vector<bool>& owned = isLevel ? levelOwned : vehicleOwned;
      for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
        if (owned[static_cast<std::size_t>(i)]) continue;
        // The strict comparison keeps the earlier find at equal prices, which puts levels before
        // vehicles and lower indices before higher ones.
        if (bestIndex < 0 || prices[static_cast<std::size_t>(i)] < bestPrice) {
          bestPrice = prices[static_cast<std::size_t>(i)];
          bestIndex = i;
          bestLevel = isLevel;
        }
      }
    }
    if (bestIndex < 0) break;  // everything owned
    // The pair played meanwhile: the best pay among the owned levels and vehicles.
    int level = 0, vehicle = 0;
    // Starts below zero so that a pair paying 0 is still chosen and the step names a pair that is
    // owned.
    double pay = -1;
    for (int l = 0; l < t.levels(); ++l)
      for (int v = 0; v < t.vehicles(); ++v)
        if (levelOwned[static_cast<std::size_t>(l)] && vehicleOwned[static_cast<std::size_t>(v)] &&
            t.pay[static_cast<std::size_t>(l)][static_cast<std::size_t>(v)] > pay) {
          pay = t.pay[static_cast<std::size_t>(l)][static_cast<std::size_t>(v)];
          level = l;
          vehicle = v;
        }
    if (balance < bestPrice) {
      // Tested only when money is lacking, so a balance left over from earlier can still buy
      // something when no owned pair pays. Without this exit the division below would be by zero.
      // The steps made so far stay in the plan.
      if (pay <= 0) {
        plan.complete = false;
        break;
      }
      // Whole pushes until the balance reaches the price (the cheapest item is the first affordable).
      const int more = static_cast<int>(std::ceil((bestPrice - balance) / pay - 1e-9));
      pushes += more;
      balance += more * pay;
    }
    CampaignStep s;
    s.level = bestLevel;
    s.index = bestIndex;
    s.price = bestPrice;
    s.pushes = pushes;
    s.playedLevel = level;
    s.playedVehicle = vehicle;
    // A table without poses, such as one filled by hand, can still be planned and reports pose 0.
    s.playedPose = t.pose.empty() ? 0 : t.pose[static_cast<std::size_t>(level)][static_cast<std::size_t>(vehicle)];
    s.payPerPush = pay;
    balance -= bestPrice;
    s.balanceAfter = balance;
    (bestLevel ? levelOwned : vehicleOwned)[static_cast<std::size_t>(bestIndex)] = true;
    plan.steps.push_back(s);
    plan.totalPushes += pushes;
    plan.longestStep = std::max(plan.longestStep, pushes);
    // Counting restarts with each purchase, so an item paid from the leftover balance is recorded
    // with 0 pushes.
    pushes = 0;
  }
  return plan;
}

// Lists for each level the vehicles that some strictly cheaper vehicle outearns. With prices 0,
// 100, 200 and pays 10, 30, 20, vehicle 2 is listed because vehicle 1 costs less and pays more.
// Equal prices or equal pays don't count as disorder.
std::vector<std::vector<int>> Campaign::PayOutOfOrder(const CampaignTable& t) {
  std::vector<std::vector<int>> out(static_cast<std::size_t>(t.levels()));
  for (int l = 0; l < t.levels(); ++l) {
    const std::vector<double>& pay = t.pay[static_cast<std::size_t>(l)];
    for (int v = 0; v < t.vehicles(); ++v)
      for (int w = 0; w < t.vehicles(); ++w)
        if (t.vehiclePrices[static_cast<std::size_t>(w)] < t.vehiclePrices[static_cast<std::size_t>(v)] &&
            pay[static_cast<std::size_t>(w)] > pay[static_cast<std::size_t>(v)]) {
          out[static_cast<std::size_t>(l)].push_back(v);
          // One better cheaper vehicle is enough; going on could list `v` several times.
          break;
        }
  }
  return out;
}

namespace {
// Ranks from 1, equal values sharing the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& values) {
  // Indices are sorted instead of the values, so each rank can be written back to the place its
  // value came from.
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    // Positions i to j hold equal values and get the middle of their ranks: for 5, 8, 8, 9 the two
    // eights sit at positions 1 and 2 and both receive 1.5 + 1 = 2.5. Since ties share one rank,
    // the order the sort leaves them in has no effect.
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = (static_cast<double>(i + j) / 2) + 1;
    i = j + 1;
  }
  return ranks;
}

// Linear correlation of two lists, from -1 to 1; `b` must be at least as long as `a`.
double Pearson(const std::vector<double>& a, const std::vector<double>& b) {
  const double n = static_cast<double>(a.size());
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  // A list whose values are all equal has no spread and would divide by zero; it counts as
  // uncorrelated, as do empty lists.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}
}  // namespace

// Correlating ranks instead of amounts asks only whether dearer vehicles tend to pay more, not by
// how much. Price ranks 1, 2, 3 against pay ranks 1, 3, 2 give 0.5. The prices are the same on all
// levels, so they are ranked once.
std::vector<double> Campaign::PriceRankCorrelation(const CampaignTable& t) {
  std::vector<double> prices(t.vehiclePrices.begin(), t.vehiclePrices.end());
  const std::vector<double> priceRanks = Ranks(prices);
  std::vector<double> out;
  for (int l = 0; l < t.levels(); ++l) out.push_back(Pearson(priceRanks, Ranks(t.pay[static_cast<std::size_t>(l)])));
  return out;
}

namespace {
std::string Item(const CampaignStep& s) { return fmt::format("{} {}", s.level ? "level" : "vehicle", s.index); }
}  // namespace

std::string Campaign::Text(const CampaignTable& t, const CampaignPlan& plan) {
  std::string out = "median coins per push (level x vehicle, best pose)\nlevel";
  // The label is built first and padded afterwards, so that "v" and the number line up as one word
  // over the six-character pay columns.
  for (int v = 0; v < t.vehicles(); ++v) out += fmt::format(" {:>6}", fmt::format("v{}", v));
  out += "  rank  out of order\n";
  const std::vector<std::vector<int>> disorder = PayOutOfOrder(t);
  const std::vector<double> rank = PriceRankCorrelation(t);
  int ordered = 0, rising = 0;
  for (int l = 0; l < t.levels(); ++l) {
    out += fmt::format("{:>5}", l);
    for (int v = 0; v < t.vehicles(); ++v)
      out += fmt::format(" {:>6.0f}", t.pay[static_cast<std::size_t>(l)][static_cast<std::size_t>(v)]);
    const std::vector<int>& d = disorder[static_cast<std::size_t>(l)];
    // The two counts are separate verdicts: a single vehicle out of order spoils the first, while
    // the level can still reach the correlation that the second asks for.
    ordered += d.empty() ? 1 : 0;
    rising += rank[static_cast<std::size_t>(l)] >= kRisingPay ? 1 : 0;
    out += fmt::format(" {:>5.2f}", rank[static_cast<std::size_t>(l)]);
    out += "  " + (d.empty() ? std::string("-") : fmt::format("{}", fmt::join(d, " "))) + "\n";
  }
  out += fmt::format("pay rises with the price on {} of {} levels; rank correlation of price and pay at least {} on {}\n\n",
                     ordered, t.levels(), kRisingPay, rising);
  out += " step  bought       price  pushes  played (level/vehicle/pose)  pay/push   balance\n";
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const CampaignStep& s = plan.steps[i];
    out += fmt::format("{:>5}  {:<11} {:>6}  {:>6}  {:>10}/{}/{}{:>17.0f} {:>9.0f}\n", i + 1, Item(s), s.price, s.pushes,
                       s.playedLevel, s.playedVehicle, s.playedPose, s.payPerPush, s.balanceAfter);
  }
  // The totals cover completed purchases only, so for a stalled campaign they tell how far it got,
  // not what the full catalogue would take.
  out += fmt::format("total {} pushes, longest step {} pushes{}\n", plan.totalPushes, plan.longestStep,
                     plan.complete ? "" : "; the campaign stalls: nothing owned pays");
  return out;
}

// Pay and balance are written unrounded, unlike in the text table. A stalled plan simply has fewer
// rows, as no column tells whether it is complete.
std::string Campaign::Csv(const CampaignPlan& plan) {
  std::string out = "step,kind,index,price,pushes,playedLevel,playedVehicle,playedPose,payPerPush,balanceAfter\n";
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    const CampaignStep& s = plan.steps[i];
    out += fmt::format("{},{},{},{},{},{},{},{},{},{}\n", i + 1, s.level ? "level" : "vehicle", s.index, s.price,
                       s.pushes, s.playedLevel, s.playedVehicle, s.playedPose, s.payPerPush, s.balanceAfter);
  }
  return out;
}

nlohmann::ordered_json Campaign::Json(const CampaignTable& t, const CampaignPlan& plan) {
  // Created as an array so that a plan without steps is written as [] and not as null.
  json steps = json::array();
  for (const CampaignStep& s : plan.steps)
    steps.push_back({{"kind", s.level ? "level" : "vehicle"},
                     {"index", s.index},
                     {"price", s.price},
                     {"pushes", s.pushes},
                     {"played", {{"level", s.playedLevel}, {"vehicle", s.playedVehicle}, {"pose", s.playedPose}}},
                     {"payPerPush", s.payPerPush},
                     {"balanceAfter", s.balanceAfter}});
  // The grids are indexed by level first and vehicle second. The two price checks are computed
  // afresh from the table, so they don't depend on the plan passed along with it.
  return {{"pay", t.pay},
          {"pose", t.pose},
          {"levelPrices", t.levelPrices},
          {"vehiclePrices", t.vehiclePrices},
          {"payOutOfOrder", PayOutOfOrder(t)},
          {"priceRankCorrelation", PriceRankCorrelation(t)},
          {"steps", steps},
          {"totalPushes", plan.totalPushes},
          {"longestStep", plan.longestStep},
          {"complete", plan.complete}};
}
