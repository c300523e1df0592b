#pragma once
/// One driven run of the game: the host with scripted services on a data directory, time moved
/// only in whole frames of 1/fps real seconds, the announcements the driver waits for, the log and
/// service reports gathered since they were last read, and the recording of everything that moved
/// the game. A restart replaces the host and keeps the data directory, clock and service scripts.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/InputEvent.h"
#include "app/ReplayFile.h"
#include "app/ServiceScript.h"
#include "platform/core/Callback.h"

class ClipJob;
class GameHost;

struct SessionOptions {
  bool window = false;
  /// With a window: its events are read by the caller (the replay viewer), not drained here.
  bool ownEvents = false;
  double fps = 60;
  std::uint64_t seed = 0;
  bool developer = false;
  /// The local clock at the start ("2027-01-05T10:00:00" when empty).
  std::string clock;
  /// The store's entries before the game first starts (a replay's header); written once.
  std::vector<hurtle::SettingsStore::Entry> initialStore;
  /// Record into `recording` from the start.
  bool record = false;
  int windowWidth = 1280, windowHeight = 720;
  /// Without a window: the size of an off-screen picture every frame is drawn into (0: none).
  int offscreenWidth = 0, offscreenHeight = 0;
  /// The outside services to run on, made again at each restart; empty: the scripted ones.
  std::function<hurtle::ServiceSet()> services;
  /// Play back: the outside services answer only from this tape (a replay's), never from a script.
  std::shared_ptr<hurtle::ServiceTape> playTape;
};

class DriverSession {
 public:
  /// The data directory must be set (Paths::SetDataRoot) before. Null with `error` set when the
  /// game cannot start.
  static std::unique_ptr<DriverSession> Start(const SessionOptions& options, std::string& error);
  ~DriverSession();
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  GameHost& host() { return *host_; }
  ServiceScript& services() { return services_; }
  const SessionOptions& options() const { return options_; }

  /// Runs `n` frames of the current frame length.
  void Frames(std::int64_t n);
  /// Frames run since the session started, over every restart.
  std::int64_t frame() const;
  /// Real seconds of one frame: 1/fps unless a replay says otherwise.
  double frameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

  /// Feeds one input event to the game and records it.
  void Inject(const InputEvent& event);
  /// Notes a command that changed the game (after it succeeded), for the recording; `frame` is
  /// the frame it began at (a click runs frames of its own).
  void RecordCommand(const std::string& line, std::int64_t frame);
  /// Chooses the level and subject as the menus do (recorded); false with `error` when refused.
  bool Choose(int level, int vehicle, int pose, bool anyLevel, std::string& error);

  /// Ends the game as a quit does and starts it again on the same data directory. When that fails
  /// there is no game any more: only frame(), quitRequested() and FinishRecording() may follow.
  bool Restart(std::string& error);
  /// The window was closed, Escape was pressed in it, or the game asked to quit.
  bool quitRequested() const;

  /// A rest was announced since the latest launch (or since the start, before any launch).
  bool restAnnounced() const { return rests_ > restsAtLaunch_; }

  /// Developer log lines since the last call ("[warning] text").
  std::vector<std::string> TakeLog();
  /// Indexes into the scripted services' reports, for "since the last call".
  std::size_t analyticsRead = 0, notificationsRead = 0, openedRead = 0;

  /// The replay files saved by the results window's Replay (recording sessions only), oldest first.
  std::vector<std::string> watchFiles;
  /// The results window's Replay: saves the recording so far under the data directory's replays/.
  void SaveForWatching();

  /// A clip a driven Replays window's Export is making (see ClipJob), and what it last said.
  std::unique_ptr<ClipJob> clip;
  std::string clipNotice;

  /// The recording so far, with its end filled in from the current state.
  ReplayFile FinishRecording();
  bool recording() const { return options_.record; }

 private:
  DriverSession() = default;
  bool StartHost(std::string& error);
  void OnServicesInstalled();
  void NoteScreen();

  SessionOptions options_;
  std::unique_ptr<GameHost> host_;
  ServiceScript services_;
  double frameSeconds_ = 1.0 / 60;
  std::int64_t frameBase_ = 0;  // frames of hosts that were restarted away
  bool firstStart_ = true;
  bool windowClosed_ = false;
  int lastWidth_ = 0, lastHeight_ = 0;  // screen size last recorded or replayed
  std::optional<std::pair<int, int>> cameraPixels_;  // a replayed screen size for headless frames
  long long rests_ = 0, restsAtLaunch_ = 0;
  hurtle::CallbackId restListener_ = 0, launchListener_ = 0, watchListener_ = 0;
  std::int64_t launchFrame_ = 0;
  int logSink_ = -1;
  std::mutex logMutex_;  // log lines may come from service threads
  std::vector<std::string> log_;
  std::size_t logDropped_ = 0;
  ReplayFile recording_;
  std::shared_ptr<hurtle::ServiceTape> tape_;  // what the services answered, when recording
  bool offersKept_ = false;  // it fills in the Replays window (not a replay's session)
};
