// Bytes as the analytics file that `hurtle --analytics-report` counts. Besides the sanitizers, every
// line that is not blank is either counted as an event or as unreadable, never dropped or thrown on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Scripts/AdvertisingAndBonuses/AnalyticsReport.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  hurtle::Log::SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  const AnalyticsReport::Counts c = AnalyticsReport::Count(in);
  int lines = 0;
  std::istringstream again(text);
  for (std::string line; std::getline(again, line);) lines += line.find_first_not_of(" \t\r") != std::string::npos;
  int named = 0;
  for (const auto& [name, n] : c.events) {
    if (name.empty() || n <= 0) std::abort();
    named += n;
  }
  if (named != c.total || c.total + c.unreadable != lines) {
    std::fprintf(stderr, "analytics_fuzzer: %d events + %d unreadable for %d lines\n", c.total, c.unreadable, lines);
    std::abort();
  }
  return 0;
}
