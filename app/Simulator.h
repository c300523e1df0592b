#pragma once
/// The level simulator: N headless pushes of one subject on one level, each on a fresh game with an
/// empty in-memory store, with charges drawn uniformly from a range. Level designers balance
/// levels with it. The data directory should be a scratch one (the game still writes its logs).
///
/// The pushes are independent, so they can be shared out to worker processes (the engine keeps
/// process-wide state, so threads would not do); every push plays the same whatever the number of
/// workers, because its charge and seed are drawn up front from the run's seed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/HeadlessPush.h"

struct SimulationRequest {
  int level = 0, vehicle = 0, pose = 0;
  int pushes = 1;
  float chargeMin = 0.7f, chargeMax = 0.7f;
  std::uint64_t seed = 0;
  double fps = 60;
  double maxGameSeconds = 120;
  /// Worker processes; 1 plays every push in this process.
  int jobs = 1;
};

struct SimulatedPush {
  /// The most items a level may have for the coverage (more are left out of it).
  static constexpr int kMaxItems = 256;
  float charge = 0;
  /// The random seed this push played with.
  std::uint64_t seed = 0;
  PushResult result;
  /// How long the push ran, from the launch to the statistic window: game seconds (slowed by the
  /// slow motion) and the real seconds a player would have watched.
  double gameSeconds = 0, watchedSeconds = 0;
  /// The level's items (ItemCoverage) and which of them the subject met, one bit per item in the
  /// level's order. Plain bits so that a worker can send the push as it is.
  int itemCount = 0;
  /// The farthest right any body of the subject got (world x).
  float reachX = 0;
  std::uint64_t itemsMet[kMaxItems / 64] = {};
  bool Met(int item) const { return item >= 0 && item < itemCount && (itemsMet[item / 64] >> (item % 64)) & 1u; }
  void SetMet(int item) {
    if (item >= 0 && item < kMaxItems) itemsMet[item / 64] |= std::uint64_t{1} << (item % 64);
  }
};

class ItemCoverage;
class PushRunner;

class Simulator {
 public:
  /// `progress` (may be empty) hears (pushes done, pushes in all) after each push. False with the
  /// reason in `error` when the level or subject cannot be chosen or a worker failed. `items`, when
  /// given, gets the names of the level's items, in the order of the pushes' coverage bits.
  static bool Run(const SimulationRequest& request, std::vector<SimulatedPush>& pushes, std::string& error,
                  const std::function<void(int, int)>& progress = {}, std::vector<std::string>* items = nullptr);
  /// One push on a fresh game, one frame per physics step, through `runner`; false with `error`
  /// when the level or subject cannot be chosen.
  static bool PlayOne(const PushRunner& runner, const SimulationRequest& request, SimulatedPush& push,
                      std::string& error);
  /// The number of processors, a sensible default for `jobs`.
  static int Processors();
  /// Plays `count` independent jobs (0 to count - 1) in `workers` copies of this process (fork),
  /// each taking the next job whenever it is free. `play` runs in a copy and fills a record of
  /// `recordSize` plain bytes (false: the job failed, the copy stops after sending it); `take`
  /// runs here for each record as it arrives, with its job's index (false with `error`: stop
  /// every worker). The copies start with what this process holds (a kept game, parsed templates).
  static bool ShareOut(int count, int workers, std::size_t recordSize, const std::function<bool(int, void*)>& play,
                       const std::function<bool(int, const void*, std::string&)>& take, std::string& error);
  /// ShareOut of jobs that each give one plain `Value` or fail with a message: `play` fills the
  /// value in a copy (false with the message, which stops the run), `take` hears each value here.
  template <class Value>
  static bool ShareOutValues(int count, int workers, const std::function<bool(int, Value&, std::string&)>& play,
                             const std::function<void(int, const Value&)>& take, std::string& error) {
    static_assert(std::is_trivially_copyable_v<Value>);
    struct Record {
      std::int32_t ok = 0;
      Value value{};
      char error[512] = {};
    };
    return ShareOut(
        count, workers, sizeof(Record),
        [&](int i, void* out) {
          Record r;
          std::string failure;
          r.ok = play(i, r.value, failure) ? 1 : 0;
          std::snprintf(r.error, sizeof r.error, "%s", failure.c_str());
          std::memcpy(out, &r, sizeof r);
          return r.ok != 0;
        },
        [&](int i, const void* in, std::string& failure) {
          Record r;
          std::memcpy(&r, in, sizeof r);
          if (!r.ok) failure = r.error;
          else take(i, r.value);
          return r.ok != 0;
        },
        error);
  }

 private:
  /// PlayOne, with the coverage set up once on the runner's placed game (nullptr: on each push's).
  static bool PlayCovered(const PushRunner& runner, const SimulationRequest& request, SimulatedPush& push,
                          const ItemCoverage* placed, std::string& error);
};
