#pragma once
/// Records the window game as it is played, so that the session (hurtle --record FILE) or its last
/// push (F5) can be saved as a replay. Each frame, between the window's events and the frame
/// itself, the change in what Input shows becomes the frame's events, and the frame's length and
/// the clock reading are kept; a replay then feeds the game exactly what it saw.
///
/// A recording stops at the size a replay file may have (ReplayFile's frame, event and byte caps):
/// it then ends in the state of its last frame, says so in the log and the window, and grows no more.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/InputSnapshot.h"
#include "app/ReplayFile.h"
#include "platform/core/Object.h"
#include "platform/services/DateTime.h"
#include "platform/services/ServiceTape.h"

class GameHost;

class WindowRecorder {
 public:
  /// How large a recording may grow; the defaults are what ReplayFile reads back.
  struct Limits {
    std::int64_t frames = ReplayFile::kMaxFrames;
    std::size_t events = ReplayFile::kMaxEvents;
    /// The events' lines; the rest of the file (header, services, end) must fit beside them.
    std::uintmax_t bytes = ReplayFile::kMaxBytes - (8u << 20);
  };
  WindowRecorder();
  explicit WindowRecorder(Limits limits);
  /// The services the game is to use, wrapped so that what they answer is recorded too.
  hurtle::ServiceSet Record(hurtle::ServiceSet set);
  /// Call when the store is open and before the game starts (HostOptions::servicesInstalled).
  void Begin(std::uint64_t seed, double fps, bool developer);
  /// Notes the level choice made before play (--level), which runs frames of its own.
  void NoteChoice(GameHost& host, int level, int vehicle, int pose, bool anyLevel);
  /// After GameHost::PumpEvents and before GameHost::RunFrame(seconds).
  void BeforeFrame(GameHost& host, double seconds);
  /// The recording up to now, ending in the current state; `lastPushOnly` starts the watching at
  /// the frame the current subject was placed.
  /// After the stop, the recording as it stood then.
  ReplayFile Snapshot(GameHost& host, bool lastPushOnly) const;
  /// The same, made when called: what it needs is taken now (the state, and the events by
  /// sharing them), so that the copying can be done on another thread while recording goes on.
  std::function<ReplayFile()> SnapshotLater(GameHost& host, bool lastPushOnly) const;
  /// It reached its limits and records no more.
  bool stopped() const { return stopped_; }

 private:
  void NoteScreen(GameHost& host);
  /// Adds an event unless it would take the recording past its limits (then it stops).
  bool Add(GameHost& host, const ReplayFile::Event& e);
  void Stop(GameHost& host);
  Limits limits_;
  bool stopped_ = false;
  std::uintmax_t bytes_ = 0;
  nlohmann::json stoppedState_;
  std::size_t stoppedServices_ = 0;
  /// Past events in blocks that no longer change, shared with snapshots; file_.events holds the
  /// newest ones, sealed into a block at the end of a frame once there are kBlock of them.
  static constexpr std::size_t kBlock = 4096;
  void SealBlock();
  std::size_t eventCount() const { return sealedEvents_ + file_.events.size(); }
  std::vector<std::shared_ptr<const std::vector<ReplayFile::Event>>> sealed_;
  std::size_t sealedEvents_ = 0;
  ReplayFile file_;
  bool screenNoted_ = false;
  std::shared_ptr<hurtle::ServiceTape> tape_;
  InputSnapshot settled_;
  hurtle::DateTime start_;
  std::int64_t frame_ = 0;
  double lastSeconds_ = 0;
  std::int64_t lastClockMs_ = 0;
  bool haveTime_ = false;
  hurtle::ObjectId subject_;
  std::int64_t subjectPlacedAt_ = 0;
};
