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
