// The child of the kill test: store_writer FILE SEED OPERATIONS FIRST FD
// Opens the settings store at FILE and performs the plan's writes from index FIRST on. After each
// write has returned (committed, by the store's promise) it sends the write's index as a 4-byte
// integer on file descriptor FD. Exits 0 when the plan is done, 3 when a write did not reach the
// file, 2 on bad arguments.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "tests/durability/StorePlan.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: store_writer FILE SEED OPERATIONS FIRST FD\n");
    return 2;
  }
  const std::string file = argv[1];
  const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
  const int operations = std::atoi(argv[3]);
  const std::size_t first = std::strtoull(argv[4], nullptr, 10);
  const int fd = std::atoi(argv[5]);
  hurtle::Log::SetStderr(false);

  const StorePlan plan(seed, operations);
  auto store = hurtle::SettingsStore::Open(file);
  if (!store->persistent()) {
    std::fprintf(stderr, "store_writer: %s could not be used\n", file.c_str());
    return 3;
  }
  for (std::size_t i = first; i < plan.writes().size(); ++i) {
    plan.Apply(i, *store);
    if (store->lastWriteFailed()) {
      std::fprintf(stderr, "store_writer: %s did not reach the file\n", plan.Describe(i).c_str());
      return 3;
    }
    const std::int32_t done = static_cast<std::int32_t>(i);
    if (write(fd, &done, sizeof done) != sizeof done) return 3;
  }
  return 0;
}
