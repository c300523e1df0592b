// Start-up of the game to its first drawn frame, in this process: the settings store opened, the
// services installed, assets/scenes/Game.json loaded and built, one frame run and drawn into a
// 1920 x 1080 off-screen picture; and the window game's largest title picture, rasterized or read
// from the copy kept in the cache folder.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/GameHost.h"
#include "app/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/SvgPicture.h"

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

// The largest picture of the title screen, the first thing the window game shows: rasterized from
// its SVG (a first start), and read from the copy kept in the cache folder (every later start).
void TitleSky(benchmark::State& state) {
  const bool kept = state.range(0) != 0;
  std::string error;
  ScratchDir dir(error);
  if (dir.path().empty()) return state.SkipWithError(error.c_str());
  hurtle::Log::SetStderr(false);
  hurtle::SvgPicture::KeepRastersIn(kept ? dir.path() + "/pictures" : std::string());
  std::ifstream in(hurtle::Paths::AssetsDir() + "/art/title/sky.svg", std::ios::binary);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (kept) {  // the copy to read
    auto first = hurtle::SvgPicture::FromText("sky", svg, error);
    if (!first) return state.SkipWithError(error.c_str());
    first->At(1920, 1080);
  }
  for (auto _ : state) {
    // A picture as a new run reads it: nothing made in this process is shared.
    auto fresh = hurtle::SvgPicture::FromText("sky", svg, error);
    if (!fresh) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(fresh->At(1920, 1080));
  }
  hurtle::SvgPicture::KeepRastersIn({});
}
BENCHMARK(TitleSky)->Name("Startup/title sky 2048x1152")->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
