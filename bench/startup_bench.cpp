// Start-up of the game to its first drawn frame, in this process: the settings store opened, the
// services installed, assets/scenes/Game.json loaded and built, one frame run and drawn into a
// 1920 x 1080 off-screen picture.
#include <benchmark/benchmark.h>

#include <string>

#include "app/GameHost.h"
#include "app/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace {

void StartupHeadless(benchmark::State& state) {
  std::string error;
  ScratchDir dir(error);
  if (dir.path().empty()) return state.SkipWithError(error.c_str());
  hurtle::Paths::SetDataRoot(dir.path());
  hurtle::Log::SetStderr(false);
  for (auto _ : state) {
    HostOptions ho;
    ho.scriptedServices = true;
    ho.offscreenWidth = 1920;
    ho.offscreenHeight = 1080;
    auto host = GameHost::Create(ho, error);
    if (!host) return state.SkipWithError(error.c_str());
    host->Frame(1.0 / 60);
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(StartupHeadless)->Name("Startup/headless, off-screen 1920x1080")->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
