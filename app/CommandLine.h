#pragma once
/// One driver command split into words. Words are separated by spaces; a word that begins with a
/// double quote is a JSON string ("Main Camera"), so paths and values may hold spaces. rest(i) is
/// the raw text after word i, for values that are JSON of their own ([1, 2], "a b").
#include <string>
#include <string_view>
#include <vector>

class CommandLine {
 public:
  /// False with the reason in `error` for an unterminated or malformed quoted word.
  bool Parse(std::string_view line, std::string& error);

  std::size_t count() const { return words_.size(); }
  /// "" past the end.
  const std::string& word(std::size_t i) const;
  /// The raw text after word i, without the spaces around it ("" past the end).
  std::string_view rest(std::size_t i) const;
  std::string_view text() const { return line_; }

 private:
  std::string line_;
  std::vector<std::string> words_;
  std::vector<std::size_t> ends_;  // offset just past each word in line_
};
