/*
 * Splits a command into words in one pass from left to right, keeping its own copy of the text and
 * the offset where each word ends. Parse fills the members that word and rest read, so it runs
 * first, and every call starts them afresh.
 */
#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool CommandLine::Parse(std::string_view line, std::string& error) {
  line_ = std::string(line);
  words_.clear();
  ends_.clear();
  std::size_t i = 0;
  const std::size_t n = line_.size();
  while (i < n) {
    while (i < n && IsSpace(line_[i])) ++i;
    if (i >= n) break;
    if (line_[i] == '"') {
      std::size_t j = i + 1;
      bool escaped = false;
      for (; j < n; ++j) {
        if (escaped) escaped = false;
        else if (line_[j] == '\\') escaped = true;
        else if (line_[j] == '"') break;
      }
      if (j >= n) {
        error = "a quoted word is not closed: " + line_.substr(i);
        return false;
      }
      // The slice keeps both quotes, so the JSON parser does the unescaping. With exceptions off,
      // a bad escape comes back as a discarded value.
      auto parsed = nlohmann::json::parse(line_.substr(i, j + 1 - i), nullptr, false);
      if (parsed.is_discarded() || !parsed.is_string()) {
        error = "a quoted word is not a valid JSON string: " + line_.substr(i, j + 1 - i);
        return false;
      }
      words_.push_back(parsed.get<std::string>());
      ends_.push_back(j + 1);
      i = j + 1;
      continue;
    }
    std::size_t j = i;
    while (j < n && !IsSpace(line_[j])) ++j;
    words_.push_back(line_.substr(i, j - i));
    ends_.push_back(j);
    i = j;
  }
  return true;
}

const std::string& CommandLine::word(std::size_t i) const {
  static const std::string empty;
  return i < words_.size() ? words_[i] : empty;
}

// The view points into line_, so it holds only until the next Parse or the end of this object.
std::string_view CommandLine::rest(std::size_t i) const {
  if (i >= ends_.size()) return {};
  std::string_view r(line_);
  r.remove_prefix(ends_[i]);
  while (!r.empty() && IsSpace(r.front())) r.remove_prefix(1);
  while (!r.empty() && IsSpace(r.back())) r.remove_suffix(1);
  return r;
}
