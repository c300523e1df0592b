// Bytes as a replay file, read the way `hurtle --replay` reads one. Besides the sanitizers, the
// reader's promises are checked: a refused file says why, an accepted one stays inside the limits
// and writes back to a text that reads again as the same run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ReplayFile.h"
#include "platform/core/Log.h"

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "replay_fuzzer: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hurtle::Log::SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReplayFile file;
  std::string error;
  if (!ReplayFile::Parse(text, file, error)) {
    if (error.empty()) Broken("a refusal without a reason");
    return 0;
  }
  if (file.frames < 0 || file.frames > ReplayFile::kMaxFrames) Broken("frames outside the limit were accepted");
  if (file.events.size() > ReplayFile::kMaxEvents) Broken("more events than the limit were accepted");
  if (file.watchFrom > file.frames) Broken("the watched part starts after the end");
  ReplayFile again;
  if (!ReplayFile::Parse(file.ToText(), again, error)) Broken("an accepted replay does not read back: " + error);
  if (again.ToText() != file.ToText()) Broken("an accepted replay reads back as another run");
  return 0;
}
