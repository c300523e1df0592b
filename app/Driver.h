#pragma once
/// The driver's command table: one command line in, one JSON object out ({"ok": true, ...} or
/// {"ok": false, "error": "..."}). Time moves only through the commands that say so. The same
/// table plays the commands a replay carries, restricted to those that change the game.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class CommandLine;
class DriverSession;
namespace hurtle {
class SceneObject;
}

class Driver {
 public:
  explicit Driver(DriverSession& session) : session_(session) {}

  /// Runs one command; never throws. The answer is one line of JSON text without a line break.
  std::string Execute(std::string_view line);
  /// The same, as the JSON object.
  nlohmann::json Run(std::string_view line);
  /// After "quit", or when the game or its window asked to end.
  bool finished() const { return finished_; }
  /// Replays may only carry commands that change the game (see ReplayFile::IsReplayableCommand).
  void SetReplaying(bool on) { replaying_ = on; }

 private:
  nlohmann::json Dispatch(const CommandLine& c);
  nlohmann::json Advance(std::int64_t frames);
  nlohmann::json Wait(const CommandLine& c);
  nlohmann::json PointerOnElement(const CommandLine& c, bool down, bool up);
  nlohmann::json Pointer(const CommandLine& c);
  nlohmann::json Key(const CommandLine& c);
  nlohmann::json Controller(const CommandLine& c);
  nlohmann::json Focus(const CommandLine& c);
  nlohmann::json Find(const CommandLine& c);
  nlohmann::json Get(const CommandLine& c);
  nlohmann::json Set(const CommandLine& c);
  nlohmann::json Call(const CommandLine& c);
  nlohmann::json Text(const CommandLine& c);
  nlohmann::json State();
  /// The advertising wrappers' units and the three rewarded offers (get ads).
  nlohmann::json AdsState();
  nlohmann::json Store(const CommandLine& c);
  nlohmann::json Clock(const CommandLine& c);
  nlohmann::json Ads(const CommandLine& c);
  nlohmann::json Net(const CommandLine& c);
  nlohmann::json Analytics();
  nlohmann::json Log();
  nlohmann::json Sounds();
  nlohmann::json Notifications();
  nlohmann::json Opened();
  nlohmann::json Screenshot(const CommandLine& c);
  nlohmann::json Restart();
  /// The object at `path`, or the command fails saying what is there instead.
  hurtle::SceneObject& ObjectAt(const std::string& path);
  /// Screen pixels (y up) of the point the pointer command names, from word `first` on.
  bool PointerPosition(const CommandLine& c, std::size_t first, hurtle::Vec2& screen, std::string& error);

  DriverSession& session_;
  std::vector<hurtle::ObjectId> pressed_;  // elements pressed by path and not released
  bool finished_ = false;
  bool replaying_ = false;
  bool changed_ = false;  // the command changed the game: it goes into the recording
};
