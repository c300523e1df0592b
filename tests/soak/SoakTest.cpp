// A long session in one process: pushes on every level with every vehicle, each on a fresh game,
// as the level simulator plays them. Run under the sanitizers, it must pass with no report; and
// the resident memory after the last push must stay within 5 % of what it was after push 100
// (a leak of even a few kilobytes per push shows over 900 pushes).
// HURTLE_SOAK_PUSHES sets the number of pushes (default 1000; at least 200).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Scripts/GameManager.h"
#include "platform/core/Random.h"
#include "tests/soak/SoakSupport.h"

namespace {

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int Pushes() {
  const char* text = std::getenv("HURTLE_SOAK_PUSHES");
  const int n = text ? std::atoi(text) : 1000;
  return n >= 200 ? n : 200;
}

TEST(Soak, PushesOnEveryLevelAndVehicleKeepMemoryFlat) {
  UseScratchData();
  // The catalogue's size, from one game.
  int levels = 0, vehicles = 0;
  {
    std::string error;
    PushRequest first;
    auto host = StartGame(first, error);
    ASSERT_TRUE(host) << error;
    levels = host->game()->LevelsAmount();
    vehicles = host->game()->SubjectsAmount();
  }
  const int pushes = Pushes();
  long at100 = 0, last = 0;
  int rested = 0;
  for (int i = 1; i <= pushes; ++i) {
    PushRequest request;
    request.level = i % levels;
    request.vehicle = (i / levels) % vehicles;
    request.charge = 0.3f + 0.7f * static_cast<float>(i % 11) / 10.f;
    request.maxGameSeconds = 60;
    hurtle::Random::Seed(static_cast<std::uint64_t>(i));
    std::string error;
    auto host = StartGame(request, error);
    ASSERT_TRUE(host) << "push " << i << ": " << error;
    const PushResult r = PlayPush(*host, request);
    ASSERT_EQ(FirstNonFiniteBody(host->scene()), "") << "push " << i << ", level " << request.level << ", vehicle "
                                                      << request.vehicle;
    rested += r.rested ? 1 : 0;
    host.reset();
    if (i == 100) at100 = ResidentKilobytes();
    last = ResidentKilobytes();
    if (i % 100 == 0) std::printf("push %d: %ld kB resident\n", i, last), std::fflush(stdout);
  }
  RecordProperty("rss_kb_push_100", std::to_string(at100));
  RecordProperty("rss_kb_last_push", std::to_string(last));
  std::printf("resident memory: %ld kB after push 100, %ld kB after push %d (%+.1f %%); %d of %d pushes came to rest\n",
              at100, last, pushes, 100.0 * (static_cast<double>(last) / static_cast<double>(at100) - 1), rested, pushes);
  EXPECT_LE(static_cast<double>(last), 1.05 * static_cast<double>(at100));
  // Cut-off pushes are allowed (a driven car left standing), but they must stay the exception.
  EXPECT_GE(rested, pushes * 9 / 10);
}

}  // namespace
