#pragma once
/// Plays a replay file back on a fresh game and checks that it ends as it was recorded: the same
/// records, coins and stored values. Run it on a scratch data directory (the file's store is
/// written into it before the game starts).
#include <string>
#include <vector>

class ReplayFile;

struct ReplayOutcome {
  enum class Result { Same, Different, Refused, Stopped };
  Result result = Result::Refused;
  std::string message;                   ///< why it was refused or stopped
  std::vector<std::string> differences;  ///< recorded against replayed, one line each
  long long frames = 0;                  ///< frames played
};

class ReplayPlayer {
 public:
  /// `window` shows it: frames before the file's watchFrom run as fast as they can, the rest at
  /// the recorded pace; closing the window or Escape stops it.
  static ReplayOutcome Play(const ReplayFile& file, bool window);
  /// The program's report of an outcome, and its exit status (0 same or stopped, 1 different, 2 refused).
  static std::string Describe(const std::string& path, const ReplayOutcome& outcome);
  static int ExitStatus(const ReplayOutcome& outcome);
};
