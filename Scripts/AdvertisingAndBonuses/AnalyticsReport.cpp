/*
 * Tallies an analytics file by event name and prints the result as a table. Print checks and opens
 * the file, passes the stream to Count, then sorts and aligns the rows; Count needs only a stream,
 * so it works on text from any source.
 */
#include "Scripts/AdvertisingAndBonuses/AnalyticsReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/data/Data.h"

using namespace hurtle;

AnalyticsReport::Counts AnalyticsReport::Count(std::istream& lines) {
  Counts c;
  std::string line, error;
  while (std::getline(lines, line)) {
    // Blank lines, including the lone carriage return of a CRLF file, count neither as events nor
    // as unreadable.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    Data d;
    const Data* name = Data::Parse(line, d, error) && d.isObject() ? d.find("event") : nullptr;
    if (!name || !name->isString() || name->asString().empty()) {
      ++c.unreadable;
      continue;
    }
    ++c.events[name->asString()];
    ++c.total;
  }
  return c;
}

std::string AnalyticsReport::DefaultFile() { return Paths::DataDir() + "/analytics.jsonl"; }

int AnalyticsReport::Print(const std::string& file, std::FILE* out) {
  // Only a regular file: a FIFO would block the report forever in open.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    fmt::print(stderr, "hurtle: the analytics file {} is not a regular file\n", file);
    return 1;
  }
  std::ifstream in(file);
  if (!in) {
    fmt::print(stderr, "hurtle: cannot read the analytics file {}\n", file);
    return 1;
  }
  const Counts c = Count(in);
  std::vector<std::pair<std::string, int>> rows(c.events.begin(), c.events.end());
  // The map delivers names in alphabetical order and a stable sort keeps that order for ties: a 3,
  // b 3, c 5 prints as c, a, b.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  // The name column is at least 5 wide and grows to the longest name, so the counts line up.
  std::size_t width = 5;
  for (const auto& [name, n] : rows) width = std::max(width, name.size());
  fmt::print(out, "{}: {} event{}\n", file, c.total, c.total == 1 ? "" : "s");
  for (const auto& [name, n] : rows) fmt::print(out, "  {:<{}}  {:>6}\n", name, width, n);
  if (c.unreadable > 0) fmt::print(out, "  ({} unreadable line{} skipped)\n", c.unreadable, c.unreadable == 1 ? "" : "s");
  return 0;
}
