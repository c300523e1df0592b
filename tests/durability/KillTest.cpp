// A player's purchases and credits written through the settings store by a child process that is
// killed with SIGKILL at seeded random moments (while it opens the file, between writes, in the
// middle of a commit) and started again on the same file until the whole plan is written.
//
// After each kill the file is read from a copy, by plain SQLite, as it was left: it must pass
// PRAGMA integrity_check and hold exactly the plan's state after the writes the child reported as
// returned, or after one more (the write in flight may have committed before its report was sent).
// The next child then opens the file itself, so the store's own recovery of a killed run is what
// carries on.
//
// HURTLE_DURABILITY_SEED=N replays another plan and kill schedule (the moments themselves depend on
// timing, so a failure is reported with the write it lost).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "tests/durability/StoreFileView.h"
#include "tests/durability/StorePlan.h"
#include "tests/durability/TempDir.h"

namespace fs = std::filesystem;
using hurtle::SettingsStore;

namespace {

constexpr int kOperations = 200;
constexpr int kReplyTimeoutMs = 30000;

std::uint64_t Seed() {
  const char* s = std::getenv("HURTLE_DURABILITY_SEED");
  return s && *s ? std::strtoull(s, nullptr, 10) : 20270105;
}

bool Same(const StorePlan::State& a, const StorePlan::State& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, e] : a) {
    auto it = b.find(key);
    if (it == b.end() || it->second.isInt != e.isInt || it->second.intValue != e.intValue ||
        it->second.stringValue != e.stringValue)
      return false;
  }
  return true;
}

std::string Show(const StorePlan::State& s) {
  std::string out;
  for (const auto& [key, e] : s)
    out += "  " + key + " = " + (e.isInt ? std::to_string(e.intValue) : "\"" + e.stringValue + "\"") + "\n";
  return out;
}

struct Round {
  bool killed = false;
  int exitCode = 0;
  std::optional<std::size_t> lastAcked;
  std::string error;
};

// How long the writer takes here, measured as it runs, so that kills fall at random points of a
// start or of a write whatever the disk's speed (a commit may take 5 µs or 5 ms).
struct Pace {
  double startUs = 2000;  // from the start to the first report
  double writeUs = 500;   // from one report to the next
  void Note(double& mean, double us) { mean = 0.8 * mean + 0.2 * us; }
};

// Starts the writer at write `first`, lets `acks` reports arrive, then kills it at `phase` (0..1)
// of a start (no reports awaited) or of two writes (unless it ended first), and collects every
// report it sent.
Round RunWriter(const fs::path& file, std::uint64_t seed, std::size_t first, unsigned acks, double phase, Pace& pace) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto last = started;
  Round r;
  int fds[2];
  if (pipe(fds) != 0) {
    r.error = "pipe failed";
    return r;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const std::string seedText = std::to_string(seed), opsText = std::to_string(kOperations),
                      firstText = std::to_string(first), fdText = std::to_string(fds[1]);
    execl(STORE_WRITER, STORE_WRITER, file.c_str(), seedText.c_str(), opsText.c_str(), firstText.c_str(),
          fdText.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    r.error = "fork failed";
    return r;
  }
  auto readReport = [&]() -> bool {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, kReplyTimeoutMs) <= 0) {
      r.error = "the writer neither reported nor ended within 30 s";
      return false;
    }
    std::int32_t index = 0;
    if (read(fds[0], &index, sizeof index) != sizeof index) return false;  // it ended
    const std::size_t expected = r.lastAcked ? *r.lastAcked + 1 : first;
    if (static_cast<std::size_t>(index) != expected)
      r.error = "report of write " + std::to_string(index) + " where " + std::to_string(expected) + " was due";
    r.lastAcked = static_cast<std::size_t>(index);
    return r.error.empty();
  };
  bool open = true;
  for (unsigned i = 0; i < acks && open; ++i) {
    open = readReport();
    const auto now = Clock::now();
    pace.Note(i == 0 ? pace.startUs : pace.writeUs, std::chrono::duration<double, std::micro>(now - last).count());
    last = now;
  }
  if (open) {
    // A spin rather than a sleep: on a fast disk a write is shorter than the scheduler's sleeps.
    const auto at = Clock::now() + std::chrono::duration<double, std::micro>(
                                       phase * (acks == 0 ? pace.startUs : 2 * pace.writeUs));
    while (Clock::now() < at) {
    }
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  while (r.error.empty() && readReport()) {
  }  // reports sent before the end
  close(fds[0]);
  r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(StoreKillTest, EveryReturnedWriteSurvivesSigkillAtAnyMoment) {
  const std::uint64_t seed = Seed();
  SCOPED_TRACE("HURTLE_DURABILITY_SEED=" + std::to_string(seed));
  TempDir dir("kill");
  const fs::path file = dir.path() / "data" / "settings.sqlite";
  const StorePlan plan(seed, kOperations);
  const std::size_t total = plan.writes().size();
  std::mt19937_64 moments(seed * 31 + 7);
  Pace pace;

  std::size_t next = 0;  // writes the file is known to hold
  int kills = 0, inFlightLanded = 0;
  while (next < total) {
    const unsigned acks = static_cast<unsigned>(moments() % 8);
    const double phase = static_cast<double>(moments() % 1000) / 1000;
    const Round r = RunWriter(file, seed, next, acks, phase, pace);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.killed || r.exitCode == 0) << "the writer exited with " << r.exitCode << " at write " << next;
    kills += r.killed;
    const std::size_t acked = r.lastAcked ? *r.lastAcked + 1 : next;
    if (!r.killed) {
      ASSERT_EQ(acked, total) << "the writer ended before the plan did";
    }

    const StoreFileView view = ReadStoreCopy(file, dir.path() / "check");
    ASSERT_EQ(view.integrity, "ok") << "after a kill with " << acked << " writes returned";
    if (Same(view.entries, plan.After(acked))) {
      next = acked;
    } else if (acked < total && Same(view.entries, plan.After(acked + 1))) {
      next = acked + 1;
      ++inFlightLanded;
    } else {
      FAIL() << "after a kill with " << acked << " writes returned (last: "
             << (acked ? plan.Describe(acked - 1) : std::string("none")) << ") the file holds\n"
             << Show(view.entries) << "but should hold\n"
             << Show(plan.After(acked));
    }
  }
  // Not a figure to reach: without kills the test would have shown nothing.
  EXPECT_GT(kills, 10);
  std::printf("%zu writes of %d operations, %d kills, %d writes in flight at a kill had committed\n", total,
              kOperations, kills, inFlightLanded);

  // The game's own reader sees the finished plan, and nothing was ever taken for damage.
  auto store = SettingsStore::Open(file.string());
  StorePlan::State read;
  for (auto& e : store->Dump()) read[e.key] = e;
  EXPECT_TRUE(Same(read, plan.After(total))) << Show(read);
  for (auto& e : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}

}  // namespace
