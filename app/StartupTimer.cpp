/*
 * Measures the start as the difference of two times counted from boot: the process's start, read
 * once from /proc, and the boot clock now. Mark stores that difference in one process-wide list,
 * which marks and Report read back. The list has no lock, so marks belong on one thread.
 */
#include "app/StartupTimer.h"

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

std::vector<std::pair<std::string, double>>& Marks() {
  // Built on first use, so a mark works however early it is made.
  static std::vector<std::pair<std::string, double>> marks;
  return marks;
}

// Seconds after boot at which this process started: field 22 of /proc/self/stat, in clock ticks.
// The command name (field 2) may hold spaces and parentheses, so fields are counted after its
// closing parenthesis.
double ProcessStartSeconds() {
  static const double start = [] {
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(all.substr(close + 1));
    std::string field;
    // The first field after the parenthesis is number 3. With 100 ticks a second, a field 22 of
    // 12345 gives 123.45 s.
    for (int i = 3; i <= 22 && fields >> field; ++i)
      if (i == 22) return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return -1.0;
  }();
  return start;
}

double BootSeconds() {
  // This clock also counts time spent suspended.
  timespec t{};
  clock_gettime(CLOCK_BOOTTIME, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double StartupTimer::SinceProcessStart() {
  const double start = ProcessStartSeconds();
  // An unreadable start gives 0, not an error.
  if (start < 0) return 0;
  const double ms = (BootSeconds() - start) * 1000.0;
  return ms > 0 ? ms : 0;
}

void StartupTimer::Mark(const std::string& name) { Marks().emplace_back(name, SinceProcessStart()); }

const std::vector<std::pair<std::string, double>>& StartupTimer::marks() { return Marks(); }

std::string StartupTimer::Report() {
  const auto& marks = Marks();
  double first = -1;
  std::string steps;
  for (const auto& [name, ms] : marks) {
    if (name == "first frame") first = ms;
    steps += fmt::format("{}{} {:.0f}", steps.empty() ? "" : ", ", name, ms);
  }
  if (first < 0) return "startup: no frame was presented";
  return fmt::format("startup: first frame presented {:.0f} ms after the process started ({} ms)", first, steps);
}
