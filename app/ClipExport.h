#pragma once
/// A replay rendered off-screen, frame by frame, into a video file with its sound: VP9 and Opus in
/// a .webm, H.264 and AAC in an .mp4. The picture is the game's own drawing at the clip's size; the
/// sound is what the game played, mixed as time went by. At a speed below 1 the push is slowed
/// down, sound and all (lower, as a slowed tape).
#include <cstdint>
#include <functional>
#include <string>

class ReplayFile;

struct ClipSettings {
  int width = 1280, height = 720;
  double fps = 0;    ///< frames per second of the clip; 0: the replay's own
  double speed = 1;  ///< game seconds per clip second
  /// Called as the replay goes on: frames of the push played, of how many.
  std::function<void(std::int64_t done, std::int64_t total)> progress;
};

struct ClipResult {
  std::int64_t videoFrames = 0;
  double seconds = 0;  ///< length of the clip
};

class ClipExport {
 public:
  /// The push of `replay` (from its watchFrom to its end) into `path`; the container is chosen by
  /// the extension (.webm or .mp4). False with `error` when the replay does not play or the file
  /// cannot be written (a partial file is removed). The data directory must be a scratch one.
  static bool Export(const ReplayFile& replay, const std::string& path, const ClipSettings& settings,
                     ClipResult& result, std::string& error);
  /// Whether `path` ends in an extension Export writes.
  static bool KnownExtension(const std::string& path);
  /// A new file in the player's videos folder ($XDG_VIDEOS_DIR, or ~/Videos, made when missing):
  /// hurtle-<local date and time>.webm; empty when the folder cannot be made.
  static std::string NewClipFile();
};

/// A clip made by another hurtle (hurtle --export-clip REPLAY FILE), so the game or the viewer goes
/// on while it is made; how far it got is read from that program's progress bar.
class ClipJob {
 public:
  enum class State { Idle, Running, Saved, Failed };
  /// `program`: the hurtle that makes it (this one by default).
  explicit ClipJob(std::string program = "/proc/self/exe") : program_(std::move(program)) {}
  ClipJob(const ClipJob&) = delete;
  ClipJob& operator=(const ClipJob&) = delete;
  /// Stops a clip still being made and removes its unfinished file (unless detached).
  ~ClipJob();

  /// Starts the clip of the replay at `replayPath` into `clipFile`; false with `error` (one is
  /// being made already, or the program did not start).
  bool Start(const std::string& replayPath, const std::string& clipFile, std::string& error);
  /// Reads the progress without waiting. Running while it goes on; Saved or Failed once when it
  /// has ended, then Idle.
  State Poll();
  /// Start into a new file of the videos folder, with the notice the player is shown either way:
  /// where the clip goes, or why it does not.
  std::string StartInVideos(const std::string& replayPath);
  /// Poll, and the notice to show now: how far it got at each tenth, where it was saved at the
  /// end, or that it failed; empty while there is nothing new to say. `ended` tells the end.
  std::string PollNotice(bool* ended = nullptr);
  /// Waits until the clip being made is done; its state as Poll's (Idle when none was made).
  State Finish();
  /// Lets the clip being made go on by itself, unwatched (the program is ending); false when none is.
  bool Detach();
  bool running() const { return pid_ > 0; }
  /// 0 to 100.
  int percent() const { return percent_; }
  const std::string& file() const { return file_; }
  /// The replay of the clip being made (or last made).
  const std::string& replay() const { return replay_; }
  /// How far the clip of `replayPath` got while it is being made; -1 for any other.
  int PercentOf(const std::string& replayPath) const { return running() && replayPath == replay_ ? percent_ : -1; }

 private:
  int pid_ = 0, progress_ = -1, percent_ = 0, told_ = 0;
  long read_ = 0;  // bytes of its progress read
  std::string program_, replay_, file_, tail_;
};
