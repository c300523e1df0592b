#pragma once
/// How long the start takes: milliseconds from the moment the kernel started the process (so the
/// loading of the program and its libraries counts too) to the points the program marks, above
/// all the first frame presented in the window. `hurtle --startup-report` prints them; every window
/// run logs the first-frame figure.
#include <string>
#include <utility>
#include <vector>

class StartupTimer {
 public:
  /// Milliseconds since the process started. The kernel keeps the start in clock ticks (10 ms on
  /// most systems); the figure is rounded down to the tick and never negative.
  static double SinceProcessStart();
  /// Notes a named point ("main", "window", "scene", "first frame") at the time of the call.
  static void Mark(const std::string& name);
  /// The points so far, in the order they were noted.
  static const std::vector<std::pair<std::string, double>>& marks();
  /// One line: "startup: first frame presented 412 ms after the process started (main 3, window 40, ...)".
  static std::string Report();
};
