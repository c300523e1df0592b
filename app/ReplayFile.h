#pragma once
/// A recorded run: how it started (build version, seed, frame rate, clock, the settings store's
/// entries), what happened at which frame (input events, driver commands, the level choice, the
/// frame length and clock of window frames), what the outside services answered, and the state it ended in. Stored as JSON lines: the
/// header, one line per event, and the end. Files come from outside, so reading checks every value
/// and refuses anything it does not know. A file may be gzip-compressed (the kept pushes are); it
/// reads the same, and its text may not grow past kMaxBytes either.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "app/InputEvent.h"
#include "platform/services/ServiceTape.h"
#include "platform/store/SettingsStore.h"

class ReplayFile {
 public:
  static constexpr int kFormat = 2;
  /// Four hours of frames at 60 per second; longer files are refused (a replay plays every frame,
  /// so the cap bounds how long a file can keep the program busy).
  static constexpr std::int64_t kMaxFrames = 60LL * 60 * 60 * 4;
  /// Larger files are refused before they are read; files are read a line at a time, and no line
  /// nor the list of events may grow past these.
  static constexpr std::uintmax_t kMaxBytes = 64ull << 20;
  static constexpr std::size_t kMaxLineBytes = 8u << 20;
  static constexpr std::size_t kMaxEvents = 1'000'000;

  struct Event {
    enum class Kind { Input, Command, Choose, Time };
    std::int64_t frame = 0;  ///< applied before this frame runs (0: before the first one)
    Kind kind = Kind::Input;
    InputEvent input;
    std::string command;  ///< a driver command line
    int level = 0, vehicle = -1, pose = -1;  ///< Choose (-1: the stored choice)
    bool anyLevel = false;
    double seconds = 0;       ///< Time: real length of this frame and the following ones
    std::int64_t clockMs = 0;  ///< Time: the clock at this frame, milliseconds after the start clock

    static Event FromInput(std::int64_t frame, const InputEvent& input) {
      Event e;
      e.frame = frame;
      e.input = input;
      return e;
    }
  };

  // Header.
  std::string version;
  std::uint64_t seed = 0;
  double fps = 60;
  std::string clock = "2027-01-05T10:00:00";  ///< the local clock at the start
  bool developer = false;
  std::vector<hurtle::SettingsStore::Entry> store;  ///< the store before the game started
  /// The first frame worth watching (the start of the last push for a replay saved with F5).
  std::int64_t watchFrom = 0;

  std::vector<Event> events;
  /// What the outside services answered, in the order they answered (see ServiceTape).
  std::vector<hurtle::TapeEntry> services;

  // End.
  std::int64_t frames = 0;
  nlohmann::json endState;  ///< GameState::Capture at the end

  std::string ToText() const;
  /// One event as its line of the file, without the newline.
  static std::string EventLine(const Event& e);
  /// Writes the file through a temporary name, so a failed write never leaves half a file;
  /// `compressed`: as gzip.
  bool Save(const std::string& path, std::string& error, bool compressed = false) const;
  static bool Parse(std::string_view text, ReplayFile& out, std::string& error);
  static bool Parse(std::istream& in, ReplayFile& out, std::string& error);
  static bool Load(const std::string& path, ReplayFile& out, std::string& error);

  /// The commands a replay may carry: those that change the game, never those that read it or
  /// write files (screenshot) or end the run (quit).
  static bool IsReplayableCommand(std::string_view line);
};
