#pragma once
// Prints the benchmark runs as usual and keeps, per benchmark, the seconds of one physics step of
// each run (an iteration times `stepsPerIteration` steps), for the summary line of a physics
// benchmark program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class StepReporter : public benchmark::ConsoleReporter {
 public:
  explicit StepReporter(int stepsPerIteration) : steps_(stepsPerIteration) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
        perStep[r.run_name.function_name].push_back(r.real_accumulated_time / static_cast<double>(r.iterations) / steps_);
  }
  /// The median seconds per step of `name`'s runs; 0 when it did not run.
  double Median(const std::string& name) const {
    auto it = perStep.find(name);
    if (it == perStep.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  std::map<std::string, std::vector<double>> perStep;

 private:
  int steps_;
};
