#pragma once
/// The simulator's output: one row per push and a summary (mean, median, minimum and maximum of
/// every column) as a text table, CSV or one JSON object. Seconds to rest are game seconds from the
/// launch to the announced rest; pushes cut off before a rest have none and stay out of its summary.
/// With the level's item names it adds the coverage: per item, in how many pushes the subject met
/// it (ItemCoverage); the CSV has a 0/1 column per item, whose mean is the share of the pushes.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "app/Simulator.h"

class SimulationReport {
 public:
  SimulationReport(const SimulationRequest& request, const std::vector<SimulatedPush>& pushes,
                   std::vector<std::string> items = {})
      : request_(request), pushes_(pushes), items_(std::move(items)) {}

  std::string Text() const;
  std::string Csv() const;
  nlohmann::ordered_json Json() const;

  /// The names of the columns, in order, as the CSV header and the JSON summary use them.
  static const std::vector<std::string>& Columns();
  /// The values of one push in column order; NaN for a missing value (no rest).
  static std::vector<double> Values(const SimulatedPush& p);
  /// Per item, the number of pushes that met it.
  std::vector<int> ItemPushes() const;
  /// The share of the pushes below which an item counts as rarely met.
  static constexpr double kRarelyMet = 0.25;
  /// The median of `values` (NaN for none).
  static double Median(std::vector<double> values) { return Summarise(std::move(values)).median; }

 private:
  struct Stats {
    double mean = 0, median = 0, min = 0, max = 0;
    int count = 0;
  };
  static Stats Summarise(std::vector<double> values);
  /// Mean (0), median (1), minimum (2) or maximum (3).
  static double Pick(const Stats& s, int which);
  Stats Column(std::size_t column) const;
  /// Mean (0), median (1), minimum (2) or maximum (3) of every column.
  std::vector<double> SummaryRow(int which) const;

  const SimulationRequest& request_;
  const std::vector<SimulatedPush>& pushes_;
  std::vector<std::string> items_;
};
