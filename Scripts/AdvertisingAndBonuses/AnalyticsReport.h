#pragma once
/// Counts the events in an analytics file (one JSON object per line, as the desktop analytics
/// service writes it) for `hurtle --analytics-report`.
#include <cstdio>
#include <istream>
#include <map>
#include <string>

class AnalyticsReport {
 public:
  struct Counts {
    /// Events per name.
    std::map<std::string, int> events;
    int total = 0;
    /// Lines that are not a JSON object with a text "event" (a line cut short by a crash, say).
    int unreadable = 0;
  };

  static Counts Count(std::istream& lines);
  /// The analytics file of the data folder (analytics.jsonl).
  static std::string DefaultFile();
  /// Prints the counts of `file`, the most frequent event first, to `out`. Returns the program's exit
  /// code: 0, or 1 when the file cannot be read (with a line on stderr).
  static int Print(const std::string& file, std::FILE* out);
};
