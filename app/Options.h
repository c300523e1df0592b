#pragma once
/// The command line of the hurtle program.
#include <optional>
#include <string>
#include <vector>

namespace hurtle {

struct Options {
  bool help = false;
  bool version = false;
  bool checkAssets = false;
  bool headless = false;
  std::string dataDir;
  std::string assetsDir;
  std::optional<unsigned long long> seed;
};

/// Parses argv; on a bad argument returns false with the reason in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace hurtle
