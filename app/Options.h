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
  bool developer = false;
  bool deliverNotifications = false;
  std::optional<bool> fullscreen;  // --fullscreen / --windowed; unset: the stored preference
  std::string dataDir;
  std::string assetsDir;
  std::string renderTest;  // --render-test FILE
  std::optional<unsigned long long> seed;
  std::optional<int> level, vehicle, pose;
  std::optional<float> charge;  // 0..1
};

/// Parses argv; on a bad argument returns false with the reason in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace hurtle
