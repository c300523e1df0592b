// The busiest level of the catalogue (the one whose copy holds the most bodies), with the cart
// launched into it:
//   LevelPhysics/Layer      one physics step through the engine layer (pose sync, Box2D, write-back,
//                           joint breaks, the reactions delivered to the game's components)
//   LevelPhysics/NativeWorld  the same moment of the same world stepped by b2World::Step alone
//                           (its bodies, contacts and contact listener, none of the layer's work)
//   LevelFrame              one whole frame of the game (components, physics steps, animation,
//                           drawing into a 1920 x 1080 off-screen picture); counts the heap
//                           allocations made during the frames (allocs_per_frame) and the
//                           pictures made and uploaded as textures (textures_per_frame) and the
//                           triangle lists drawn (draws_per_frame); one
//                           iteration is kFrames frames, ms_per_frame gives one frame
//   LevelsMenuFrame         the same frames with the levels menu open over the push
// Every iteration starts a fresh game, launches, lets the push run 0.4 s untimed, then times
// kSteps steps (after kWarmUpSteps untimed ones) or kFrames frames. After the run the program
// prints the per-step ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Controls/BottomControls.h"
#include "Scripts/GameManager.h"
#include "bench/StepReporter.h"
#include "tests/support/CountingAllocator.h"
#include "app/GameHost.h"
#include "app/HeadlessPush.h"
#include "app/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"

using namespace hurtle;

namespace {

constexpr int kSteps = 100;
// Steps run untimed first, so that both runs time the push well under way.
constexpr int kWarmUpSteps = 20;
constexpr int kFrames = 60;
constexpr double kFrame = 1.0 / 60;
constexpr int kVehicle = 1;

void QuietScratchData() {
  static std::string error;
  static ScratchDir dir(error);
  if (!dir.path().empty()) Paths::SetDataRoot(dir.path());
  Log::SetStderr(false);
}

std::unique_ptr<GameHost> StartPush(int level, int offscreenWidth, int offscreenHeight, std::string& error) {
  HostOptions ho;
  ho.inMemoryStore = true;
  ho.scriptedServices = true;
  ho.offscreenWidth = offscreenWidth;
  ho.offscreenHeight = offscreenHeight;
  auto host = GameHost::Create(ho, error);
  if (!host) return nullptr;
  Random::Seed(11);
  PushRequest request;
  request.level = level;
  request.vehicle = kVehicle;
  request.charge = 0.8f;
  request.maxGameSeconds = 0.4;  // launched and under way
  if (!ChooseLevelAndSubject(*host, request, /*anyLevel=*/true, error)) return nullptr;
  PlayPush(*host, request);
  return host;
}

// The level whose copy has the most bodies, found once.
int BusiestLevel() {
  static int busiest = -1;
  if (busiest >= 0) return busiest;
  QuietScratchData();
  std::string error;
  int levels = 1, most = -1;
  for (int level = 0; level < levels; ++level) {
    auto host = StartPush(level, 0, 0, error);
    if (!host) break;
    levels = host->game()->LevelsAmount();
    const int bodies = PhysicsWorld::Of(host->scene()).native().GetBodyCount();
    if (bodies > most) most = bodies, busiest = level;
  }
  return std::max(busiest, 0);
}

using Clock = std::chrono::steady_clock;

void Fail(benchmark::State& state, const std::string& error) { state.SkipWithError(error.c_str()); }

// `throughLayer`: the engine's step; otherwise the engine's own b2World stepped by Box2D directly
// (the same bodies, contacts and contact listener, without the layer's work around the step).
void Steps(benchmark::State& state, bool throughLayer) {
  const int level = BusiestLevel();
  std::string error;
  for (auto _ : state) {
    auto host = StartPush(level, 0, 0, error);
    if (!host) return Fail(state, error);
    PhysicsWorld& world = PhysicsWorld::Of(host->scene());
    const float dt = world.stepLength();
    const int velocity = world.settings().velocityIterations, position = world.settings().positionIterations;
    for (int i = 0; i < kWarmUpSteps; ++i) world.Step(dt);
    const auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      if (throughLayer) world.Step(dt);
      else world.native().Step(dt, velocity, position);
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["bodies"] = world.native().GetBodyCount();
  }
  state.counters["level"] = level;
}

// `levelsMenu`: the frames are timed with the levels menu open over the push, as the level button
// opens it.
void Frame(benchmark::State& state, bool levelsMenu) {
  const int level = BusiestLevel();
  std::string error;
  long long allocations = 0, frames = 0;
  std::uint64_t textures = 0, drawCalls = 0;
  double seconds = 0;
  for (auto _ : state) {
    auto host = StartPush(level, 1920, 1080, error);
    if (!host) return Fail(state, error);
    if (levelsMenu) {
      BottomControls* bottom = host->scene().root().GetComponentInChildren<BottomControls>(true);
      if (!bottom) return Fail(state, "the scene has no bottom controls");
      bottom->OnLevelButton();
      for (int i = 0; i < 30; ++i) host->Frame(kFrame);  // opened, its animation over
    }
    const std::uint64_t madeBefore = host->renderer()->painter().texturesMade();
    const std::uint64_t callsBefore = host->renderer()->painter().drawCalls();
    const long long before = counting_allocator::Allocations();
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) host->Frame(kFrame);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    allocations += counting_allocator::Allocations() - before;
    textures += host->renderer()->painter().texturesMade() - madeBefore;
    drawCalls += host->renderer()->painter().drawCalls() - callsBefore;
    frames += kFrames;
  }
  state.counters["level"] = level;
  state.counters["ms_per_frame"] = frames ? seconds * 1e3 / static_cast<double>(frames) : 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  state.counters["textures_per_frame"] = frames ? static_cast<double>(textures) / static_cast<double>(frames) : 0;
  state.counters["draws_per_frame"] = frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0;
}

BENCHMARK_CAPTURE(Steps, layer, true)->Name("LevelPhysics/Layer")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(Steps, native, false)->Name("LevelPhysics/NativeWorld")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
// An iteration is kFrames frames: the time column is theirs, ms_per_frame one frame's.
BENCHMARK_CAPTURE(Frame, push, false)->Name("LevelFrame")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(Frame, menu, true)->Name("LevelsMenuFrame")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  StepReporter reporter(kSteps);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double layer = reporter.Median("LevelPhysics/Layer");
  const double bare = reporter.Median("LevelPhysics/NativeWorld");
  if (layer > 0 && bare > 0)
    fmt::print("\nbusiest level {}: per physics step layer {:.1f} us, b2World::Step alone {:.1f} us, layer / Box2D = {:.3f} ({:+.1f} %)\n",
               BusiestLevel(), layer * 1e6, bare * 1e6, layer / bare, (layer / bare - 1) * 100);
  return 0;
}
