// What one committed settings write costs the frame that makes it (WAL, synchronous=FULL: one fsync
// per write), against a read; and what reporting an analytics event costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/FileAnalyticsService.h"
#include "platform/services/ManualClock.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

namespace {

// Gives each benchmark a folder of its own. Declare it before whatever keeps files in it: locals
// are destroyed in reverse order, so the store closes before the folder is removed.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/hurtle-bench-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

void BM_StoreSetInt(benchmark::State& state) {
  TempFolder dir;
  auto store = SettingsStore::Open((dir.path / "settings.sqlite").string());
  int coins = 0;
  // Counting up makes every write store a new value, never a repeat of the last.
  for (auto _ : state) store->SetInt("PlayerCoins", ++coins);
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
  TempFolder dir;
  auto store = SettingsStore::Open((dir.path / "settings.sqlite").string());
  // Written once before timing starts, so the loop reads a key that exists.
  store->SetInt("PlayerCoins", 120);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("PlayerCoins"));
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsReport(benchmark::State& state) {
  TempFolder dir;
  ManualClock clock;
  FileAnalyticsService analytics({(dir.path / "analytics.jsonl").string(), "", 50, 60}, clock);
  // Nothing here moves the clock, so all events are reported at the same ManualClock time.
  for (auto _ : state) analytics.Report("play_level", {{"level_id", "Desert"}, {"vehicle_id", "Cart"}, {"count", 5}});
}
BENCHMARK(BM_AnalyticsReport)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
