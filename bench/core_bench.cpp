// One frame of a scene of N objects that each carry one component with a per-frame reaction.
#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

using namespace hurtle;

namespace {
class Spinner : public Component {
 public:
  float angle = 0;
  void OnFrame() override {
    angle += 90.f * time().deltaTime();
    transform().SetLocalAngle(angle);
  }
};

void BM_FrameOfObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < n; ++i) {
    SceneObject* parent = scene.CreateObject("Group" + std::to_string(i % 10));
    scene.CreateObject("Spinner", parent)->AddComponent<Spinner>();
  }
  scene.RunFrame(1.0 / 60);  // starts
  for (auto _ : state) scene.RunFrame(1.0 / 60);
  // Seconds per component update, shown in ns.
  state.counters["ns_per_update"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(BM_FrameOfObjects)->Arg(1000);
BENCHMARK_MAIN();
