// How fast headless pushes on level 1 with vehicle 01 simulate, the way `hurtle simulate` plays
// them: a fresh game with an in-memory store, the level and subject chosen as the menus do, the
// fire button charged and released, frames of 1/60 s until the statistic window opens.
//   game_s_per_s   game seconds simulated per real second (slow motion makes game time cheap)
//   x_real_time    the seconds a player would have watched, per real second (the goal is 300)
// The first benchmark times the push alone, the second what the simulator pays per push on one
// processor in a run of 12 pushes (the run's start-up shared by them), the third the simulator
// with a worker on every processor.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/HeadlessPush.h"
#include "app/ScratchDir.h"
#include "app/Simulator.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

using namespace hurtle;

namespace {

// The game's logs go to a scratch directory that is removed at exit.
void QuietScratchData() {
  static std::string error;
  static ScratchDir dir(error);
  if (!dir.path().empty()) Paths::SetDataRoot(dir.path());
  Log::SetStderr(false);
}

SimulationRequest Level1Vehicle1(int pushes, int jobs) {
  SimulationRequest r;
  r.level = 1;
  r.vehicle = 1;
  r.pushes = pushes;
  r.chargeMin = 0.3f;
  r.chargeMax = 0.9f;
  r.jobs = jobs;
  return r;
}

void Report(benchmark::State& state, double game, double watched, std::int64_t pushes) {
  state.counters["game_s_per_s"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(watched, benchmark::Counter::kIsRate);
  state.counters["game_s_per_push"] = game / static_cast<double>(pushes);
}

void BM_PushAlone(benchmark::State& state) {
  QuietScratchData();
  double game = 0, watched = 0;
  std::int64_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PushRequest request;
    request.level = 1;
    request.vehicle = 1;
    request.charge = 0.3f + 0.6f * static_cast<float>(i % 7) / 6.f;
    HostOptions ho;
    ho.inMemoryStore = true;
    ho.scriptedServices = true;
    std::string error;
    auto host = GameHost::Create(ho, error);
    Random::Seed(static_cast<std::uint64_t>(i++));
    if (!host || !ChooseLevelAndSubject(*host, request, /*anyLevel=*/true, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const Time& t = host->scene().time();
    const double g = t.time(), w = t.unscaledTime();
    state.ResumeTiming();
    PlayPush(*host, request);
    state.PauseTiming();
    game += t.time() - g;
    watched += t.unscaledTime() - w;
    host.reset();
    state.ResumeTiming();
  }
  Report(state, game, watched, i);
}
BENCHMARK(BM_PushAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_SimulatorOneProcessor(benchmark::State& state) {
  QuietScratchData();
  double game = 0, watched = 0;
  std::int64_t played = 0;
  std::vector<SimulatedPush> pushes;
  std::string error;
  for (auto _ : state) {
    SimulationRequest request = Level1Vehicle1(12, 1);
    request.seed = static_cast<std::uint64_t>(played);
    if (!Simulator::Run(request, pushes, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (const SimulatedPush& p : pushes) {
      game += p.gameSeconds;
      watched += p.watchedSeconds;
    }
    played += request.pushes;
  }
  state.counters["pushes_per_run"] = 12;
  Report(state, game, watched, played);
}
BENCHMARK(BM_SimulatorOneProcessor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_SimulatorAllProcessors(benchmark::State& state) {
  QuietScratchData();
  const int jobs = Simulator::Processors();
  double game = 0, watched = 0;
  std::int64_t played = 0;
  std::vector<SimulatedPush> pushes;
  std::string error;
  for (auto _ : state) {
    SimulationRequest request = Level1Vehicle1(4 * jobs, jobs);
    request.seed = static_cast<std::uint64_t>(played);
    if (!Simulator::Run(request, pushes, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (const SimulatedPush& p : pushes) {
      game += p.gameSeconds;
      watched += p.watchedSeconds;
    }
    played += request.pushes;
  }
  state.counters["workers"] = jobs;
  Report(state, game, watched, played);
}
BENCHMARK(BM_SimulatorAllProcessors)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace

BENCHMARK_MAIN();
