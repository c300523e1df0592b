/*
 * Turns the played pushes into a text table, CSV or JSON, all from the same numeric rows. Values
 * flattens one push into a vector indexed by Col; Column gathers one index over the pushes, drops
 * the NaNs and passes the rest to Summarise, whose Stats feed the summaries of all three formats.
 * ItemPushes counts the coverage for Text and Json, while Csv builds its own 0/1 columns. The
 * request and the pushes are held by reference, so they must outlive the report.
 */
#include "app/SimulationReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/GameState.h"

using json = nlohmann::ordered_json;

namespace {
// Column indices, in the order of Columns().
enum Col {
  // The six coin columns must stay adjacent, and so must the five from kHits to kVehicleBreakings,
  // since Json reaches them as kCoinsHits + i and kHits + i. kColumnCount stays last because it
  // sizes the rows.
  kCharge, kCoinsHits, kCoinsFractures, kCoinsAirtime, kCoinsFlips, kCoinsVehicleBreakings, kCoinsSum,
  kHits, kFractures, kAirtime, kFlips, kVehicleBreakings, kSecondsToRest, kReachX, kColumnCount
};

// The JSON names under "coins" and at the top of a push.
const char* kCoinNames[] = {"hits", "fractures", "airtime", "flips", "vehicleBreakings", "sum"};
const char* kRecordNames[] = {"hits", "fractures", "airtime", "flips", "vehicleBreakings"};

const char* kSummaryLabels[] = {"mean", "median", "min", "max"};

json Number(double v) { return std::isnan(v) ? json(nullptr) : json(v); }

std::string Cell(double v, int decimals) {
  if (std::isnan(v)) return "-";
  return fmt::format("{:.{}f}", v, decimals);
}
}  // namespace

const std::vector<std::string>& SimulationReport::Columns() {
  static const std::vector<std::string> names = {
      "charge", "coinsHits", "coinsFractures", "coinsAirtime", "coinsFlips", "coinsVehicleBreakings", "coinsSum",
      "hits",   "fractures", "airtime",        "flips",        "vehicleBreakings", "secondsToRest",
      "reachX"};
  return names;
}

std::vector<double> SimulationReport::Values(const SimulatedPush& p) {
  const PushResult& r = p.result;
  std::vector<double> v(kColumnCount);
  v[kCharge] = GameState::Shortest(p.charge);
  v[kCoinsHits] = r.coinsHits;
  v[kCoinsFractures] = r.coinsFractures;
  v[kCoinsAirtime] = r.coinsAirtime;
  v[kCoinsFlips] = r.coinsFlips;
  v[kCoinsVehicleBreakings] = r.coinsVehicleBreakings;
  v[kCoinsSum] = r.coinsSum;
  v[kHits] = r.hits;
  v[kFractures] = r.fractures;
  v[kAirtime] = GameState::Shortest(r.airtime);
  v[kFlips] = r.flips;
  v[kVehicleBreakings] = r.vehicleBreakings;
  // NaN rather than 0 for a push without a rest: Column leaves it out, so it cannot pull the mean
  // or the minimum down.
  v[kSecondsToRest] = r.rested ? r.secondsToRest : std::numeric_limits<double>::quiet_NaN();
  v[kReachX] = GameState::Shortest(p.reachX);
  return v;
}

std::vector<int> SimulationReport::ItemPushes() const {
  std::vector<int> counts(items_.size(), 0);
  for (const SimulatedPush& p : pushes_)
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (p.Met(static_cast<int>(i))) ++counts[i];
  return counts;
}

double SimulationReport::Pick(const Stats& s, int which) {
  return which == 0 ? s.mean : which == 1 ? s.median : which == 2 ? s.min : s.max;
}

// Takes its values by copy because it sorts them for the median and the extremes. With an even
// count the median is the mean of the two middle values: 9, 1, 4, 2 sorts to 1, 2, 4, 9 and gives
// (2 + 4) / 2 = 3, with mean 4. Empty input gives NaN in all four statistics and a count of 0.
SimulationReport::Stats SimulationReport::Summarise(std::vector<double> values) {
  Stats s;
  s.count = static_cast<int>(values.size());
  if (values.empty()) {
    s.mean = s.median = s.min = s.max = std::numeric_limits<double>::quiet_NaN();
    return s;
  }
  std::sort(values.begin(), values.end());
  double sum = 0;
  for (double v : values) sum += v;
  s.mean = sum / static_cast<double>(values.size());
  const std::size_t n = values.size();
  s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  s.min = values.front();
  s.max = values.back();
  return s;
}

// The count in the result is the number of pushes that have a value here; for kSecondsToRest that
// is how many rested, which Json and Text both report.
SimulationReport::Stats SimulationReport::Column(std::size_t column) const {
  std::vector<double> values;
  for (const SimulatedPush& p : pushes_) {
    const double v = Values(p)[column];
    if (!std::isnan(v)) values.push_back(v);
  }
  return Summarise(std::move(values));
}

std::vector<double> SimulationReport::SummaryRow(int which) const {
  std::vector<double> v;
  for (std::size_t c = 0; c < kColumnCount; ++c) {
    const Stats s = Column(c);
    v.push_back(Pick(s, which));
  }
  return v;
}

nlohmann::ordered_json SimulationReport::Json() const {
  json pushes = json::array();
  for (const SimulatedPush& p : pushes_) {
    const std::vector<double> v = Values(p);
    json coins = json::object();
    // The offset runs from kCoinsHits to kCoinsSum in step with kCoinNames. Rows hold doubles, so
    // the cast makes a count print as 12 and not 12.0.
    for (int i = 0; i < 6; ++i) coins[kCoinNames[i]] = static_cast<long long>(v[kCoinsHits + i]);
    json row = {{"charge", v[kCharge]}, {"seed", p.seed}, {"coins", coins}};
    // Offset 2 is airtime, which can be fractional and must not be cut to a whole number; the
    // other four are counts.
    for (int i = 0; i < 5; ++i)
      row[kRecordNames[i]] = i == 2 ? json(v[kAirtime]) : json(static_cast<long long>(v[kHits + i]));
    row["secondsToRest"] = Number(v[kSecondsToRest]);
    row["reachX"] = v[kReachX];
    if (!items_.empty()) {
      // Holds indices into the top-level items array, not names.
      json met = json::array();
      for (std::size_t i = 0; i < items_.size(); ++i)
        if (p.Met(static_cast<int>(i))) met.push_back(i);
      row["itemsMet"] = met;
    }
    pushes.push_back(row);
  }
  // A column without values, such as secondsToRest when no push rested, yields null for all four
  // statistics.
  auto stats = [&](std::size_t column) {
    const Stats s = Column(column);
    return json{{"mean", Number(s.mean)}, {"median", Number(s.median)}, {"min", Number(s.min)}, {"max", Number(s.max)}};
  };
  json coins = json::object();
  for (int i = 0; i < 6; ++i) coins[kCoinNames[i]] = stats(static_cast<std::size_t>(kCoinsHits + i));
  json summary = {{"pushes", pushes_.size()}, {"rested", Column(kSecondsToRest).count}, {"charge", stats(kCharge)},
                  {"coins", coins}};
  for (int i = 0; i < 5; ++i) summary[kRecordNames[i]] = stats(static_cast<std::size_t>(kHits + i));
  summary["secondsToRest"] = stats(kSecondsToRest);
  summary["reachX"] = stats(kReachX);
  json coverage = json::array();
  const std::vector<int> counts = ItemPushes();
  // Without pushes the share is set to 0, since 0 / 0 would give NaN.
  for (std::size_t i = 0; i < items_.size(); ++i)
    coverage.push_back({{"item", items_[i]}, {"pushes", counts[i]},
                        {"share", pushes_.empty() ? 0.0 : counts[i] / static_cast<double>(pushes_.size())}});
  summary["items"] = coverage;
  return {{"level", request_.level}, {"vehicle", request_.vehicle}, {"pose", request_.pose},
          {"seed", request_.seed},   {"items", items_},              {"pushes", pushes},
          {"summary", summary}};
}

std::string SimulationReport::Csv() const {
  std::string out = "push,seed";
  for (const std::string& c : Columns()) out += "," + c;
  for (const std::string& item : items_) out += ",item:" + item;
  out += "\n";
  // A missing value becomes an empty cell, so the number of commas stays the same in each line.
  // The plain {} format writes the shortest digits that read back as the same double.
  auto line = [&](const std::string& label, const std::string& seed, const std::vector<double>& v) {
    out += label + "," + seed;
    for (double x : v) out += "," + (std::isnan(x) ? std::string() : fmt::format("{}", x));
    out += "\n";
  };
  // Per item, 0 or 1 for each push; the summary rows treat them as any column.
  std::vector<std::vector<double>> met(items_.size());
  for (std::size_t i = 0; i < pushes_.size(); ++i) {
    std::vector<double> v = Values(pushes_[i]);
    for (std::size_t k = 0; k < items_.size(); ++k) {
      const double m = pushes_[i].Met(static_cast<int>(k)) ? 1 : 0;
      v.push_back(m);
      met[k].push_back(m);
    }
    line(std::to_string(i + 1), std::to_string(pushes_[i].seed), v);
  }
  // The order of the rows follows Pick, and their seed cell stays empty. An item met in 1 of 4
  // pushes shows mean 0.25, median 0, min 0 and max 1.
  for (int which = 0; which < 4; ++which) {
    std::vector<double> v = SummaryRow(which);
    for (const std::vector<double>& column : met) {
      const Stats st = Summarise(column);
      v.push_back(Pick(st, which));
    }
    line(kSummaryLabels[which], "", v);
  }
  return out;
}

std::string SimulationReport::Text() const {
  std::string out = fmt::format("level {}, vehicle {} pose {}: {} push{}, charge {:.2f}..{:.2f}, seed {}\n",
                                request_.level, request_.vehicle, request_.pose, pushes_.size(),
                                pushes_.size() == 1 ? "" : "es", request_.chargeMin, request_.chargeMax, request_.seed);
  //            push charge | coins: hits fract air flips vbreak sum | hits fract air flips vbreak | rest
  const int decimals[kColumnCount] = {3, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 1};
  const char* heads[kColumnCount] = {"charge", "c.hits", "c.fract", "c.air", "c.flips", "c.vbrk", "c.sum",
                                     "hits",   "fract",  "air s",   "flips", "vbrk",    "rest s", "reach x"};
  // Summary rows give whole-number columns one decimal, as a mean or median of counts can be
  // fractional: hits of 2 and 3 average to 2.5.
  auto row = [&](const std::string& label, const std::vector<double>& v, bool summary) {
    out += fmt::format("{:>6}", label);
    for (std::size_t c = 0; c < kColumnCount; ++c)
      out += fmt::format(" {:>7}", Cell(v[c], summary && decimals[c] == 0 ? 1 : decimals[c]));
    out += "\n";
  };
  out += fmt::format("{:>6}", "push");
  for (const char* h : heads) out += fmt::format(" {:>7}", h);
  out += "\n";
  for (std::size_t i = 0; i < pushes_.size(); ++i) row(std::to_string(i + 1), Values(pushes_[i]), false);
  for (int which = 0; which < 4; ++which) row(kSummaryLabels[which], SummaryRow(which), true);
  const int rested = Column(kSecondsToRest).count;
  if (rested < static_cast<int>(pushes_.size()))
    out += fmt::format("{} of {} pushes were cut off before the ragdoll came to rest (rest s: -)\n",
                       pushes_.size() - static_cast<std::size_t>(rested), pushes_.size());
  if (!items_.empty()) {
    const std::vector<int> counts = ItemPushes();
    // Starts at 4, the length of the heading "item", and grows to the longest name.
    std::size_t width = 4;
    for (const std::string& item : items_) width = std::max(width, item.size());
    out += fmt::format("\n{:<{}}  pushes   share\n", "item", width);
    int rare = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const double share = pushes_.empty() ? 0 : counts[i] / static_cast<double>(pushes_.size());
      // The comparison is strict: 2 of 8 pushes is exactly 0.25 and is not marked, while 1 of 8
      // is. It uses the unrounded share, so a marked row can still print 25%, as 62 of 249 does.
      const bool low = share < kRarelyMet;
      rare += low ? 1 : 0;
      out += fmt::format("{:<{}}  {:>6}  {:>5.0f}%{}\n", items_[i], width, counts[i], share * 100, low ? "  <" : "");
    }
    out += fmt::format("{} of {} items met in fewer than a quarter of the pushes (<)\n", rare, items_.size());
  }
  return out;
}
