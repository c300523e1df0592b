#pragma once
/// Plays a replay file back on a fresh game and checks that it ends as it was recorded: the same
/// records, coins and stored values. Run it on a scratch data directory (the file's store is
/// written into it before the game starts).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ReplayFile;
class DriverSession;
class Driver;

struct ReplayOutcome {
  enum class Result { Same, Different, Refused, Stopped };
  Result result = Result::Refused;
  std::string message;                   ///< why it was refused or stopped
  std::vector<std::string> differences;  ///< recorded against replayed, one line each
  long long frames = 0;                  ///< frames played
};

/// One playing of a file, a frame at a time: what the viewer steps, seeks (by starting again)
/// and paces, and what ReplayPlayer::Play runs to the end.
class ReplayRun {
 public:
  struct Options {
    bool window = false;
    /// The viewer reads the window's events itself (the session leaves them alone).
    bool ownEvents = false;
    /// Without a window: draw every frame into an off-screen picture of this size (a clip's).
    int offscreenWidth = 0, offscreenHeight = 0;
  };
  /// Null with `outcome` saying why (another version, the game did not start).
  static std::unique_ptr<ReplayRun> Start(const ReplayFile& file, const Options& options, ReplayOutcome& outcome);
  ~ReplayRun();

  /// Feeds the events due now and runs one frame; false (with `outcome` set) at the end of the
  /// recording, when it went astray, or when the game asked to quit.
  bool Step(ReplayOutcome& outcome);
  /// Steps until `frame` (or the end); false as Step.
  bool RunTo(std::int64_t frame, ReplayOutcome& outcome);
  /// At the end: the comparison with the recorded end state.
  ReplayOutcome Finish();

  std::int64_t frame() const;
  std::int64_t frames() const;
  double frameSeconds() const;
  DriverSession& session() { return *session_; }

 private:
  ReplayRun(const ReplayFile& file) : file_(file) {}
  const ReplayFile& file_;
  std::unique_ptr<DriverSession> session_;
  std::unique_ptr<Driver> driver_;
  std::size_t next_ = 0;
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
