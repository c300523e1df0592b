#pragma once
/// The command line of the hurtle program.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hurtle {

struct Options {
  bool help = false;
  bool version = false;
  bool checkAssets = false;
  bool headless = false;
  bool developer = false;
  bool deliverNotifications = false;
  bool startupReport = false;  // --startup-report: print the start-up time of the window game and exit
  std::optional<bool> fullscreen;  // --fullscreen / --windowed; unset: the stored preference
  std::optional<std::pair<int, int>> windowSize;  // --window-size WxH: the window's size in pixels
  std::string dataDir;
  std::string assetsDir;
  std::string renderTest;  // --render-test FILE
  std::optional<int> screenshotLevel;  // --level-screenshot N FILE
  std::string screenshotFile;
  std::optional<double> screenshotScale;  // --scale F: the level picture at F times full size
  bool analyticsReport = false;
  std::optional<unsigned long long> seed;
  std::optional<int> level, vehicle, pose;
  std::optional<float> charge;  // 0..1

  // The driver and replays.
  bool drive = false;       // --drive: commands on standard input
  bool window = false;      // --window: the driver or a replay shows a window
  std::string recordFile;   // --record FILE
  std::string replayFile;   // --replay FILE
  std::optional<double> fps;        // frames per second of a driven, replayed or simulated run
  std::optional<std::string> clock;  // --clock ISO: the local time a driven run starts at
  // --export-clip REPLAY OUT [--size WxH] [--fps N] [--speed S]: a replay into a video file
  std::string clipReplay, clipFile;
  std::optional<std::pair<int, int>> clipSize;
  std::optional<double> clipSpeed;

  // hurtle simulate ...
  bool simulate = false;
  bool campaign = false;  // --campaign: every level, vehicle and pose, then the campaign's purchases
  std::optional<int> pushes;
  std::optional<int> jobs;  // worker processes of the simulator
  float chargeMin = 0.7f, chargeMax = 0.7f;  // --charge A..B (or one value)
  bool json = false, csv = false;
  /// --shard K/N (with --campaign): play the K-th of N shares of the sweep (K from 1), as JSON.
  int shard = 0, shards = 0;
  /// --merge FILES...: join the shards' JSON files into the campaign's report.
  std::vector<std::string> mergeFiles;
};

/// Parses argv; on a bad argument returns false with the reason in `error`.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace hurtle
