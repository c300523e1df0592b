/*
 * Records a windowed run as a replay that can be taken at any moment. Begin writes the header,
 * then BeforeFrame and NoteChoice add events through Add, which counts them against the limits.
 * Full batches of events are sealed into shared blocks that no longer change, and a snapshot joins
 * these with the newest events. On reaching a limit, Stop freezes the end state, and later
 * snapshots still describe the run up to that point.
 */
#include "app/WindowRecorder.h"

#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/Menu/DesktopKeys.h"
#include "app/GameHost.h"
#include "app/GameState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

#ifndef HURTLE_VERSION
#define HURTLE_VERSION "0.0.0"
#endif

using namespace hurtle;

WindowRecorder::WindowRecorder() : WindowRecorder(Limits{}) {}

// The tape is shared with the services that Record wraps, so both see the same entries.
WindowRecorder::WindowRecorder(Limits limits) : limits_(limits), tape_(std::make_shared<ServiceTape>()) {}

ServiceSet WindowRecorder::Record(ServiceSet set) { return ServiceTape::Record(tape_, std::move(set)); }

void WindowRecorder::Begin(std::uint64_t seed, double fps, bool developer) {
  file_ = ReplayFile();
  file_.version = HURTLE_VERSION;
  file_.seed = seed;
  file_.fps = fps;
  file_.developer = developer;
  // The clock times of later frames are counted from this moment.
  start_ = Services::Clock().Now();
  file_.clock = start_.ToText();
  file_.store = SettingsStore::Current().Dump();
  screenNoted_ = false;
  stopped_ = false;
  bytes_ = 0;
  sealed_.clear();
  sealedEvents_ = 0;
}

void WindowRecorder::NoteScreen(GameHost& host) {
  if (screenNoted_) return;
  // The size the game was laid out for from the start, so a replay opens its window at it (the
  // snapshots below only tell changes).
  screenNoted_ = true;
  Add(host, ReplayFile::Event::FromInput(frame_, InputEvent::Screen(host.input().screenWidth(), host.input().screenHeight())));
}

bool WindowRecorder::Add(GameHost& host, const ReplayFile::Event& e) {
  if (stopped_) return false;
  // One byte more than the event's text, for its line break.
  const std::uintmax_t bytes = ReplayFile::EventLine(e).size() + 1;
  // Checked before the event is added, so the limits can be reached exactly but never passed.
  if (eventCount() + 1 > limits_.events || bytes_ + bytes > limits_.bytes) {
    Stop(host);
    return false;
  }
  bytes_ += bytes;
  file_.events.push_back(e);
  return true;
}

void WindowRecorder::Stop(GameHost& host) {
  if (stopped_) return;
  // The state the frames so far left, which a replay of them must reach.
  stopped_ = true;
  stoppedState_ = GameState::Capture(host);
  // The tape may go on growing after the stop; this count lets a snapshot cut it back to match the
  // events.
  stoppedServices_ = tape_->entries().size();
  // 36000 frames at 60 a second make 10 minutes; a rate of 0 or less counts as 60.
  const double minutes = static_cast<double>(frame_) / (file_.fps > 0 ? file_.fps : 60) / 60;
  Log::Warning("the recording stopped at frame {} ({:.0f} minutes, {} events): a replay holds no more; pushes from now on are not kept",
               frame_, minutes, eventCount());
  DesktopKeys::Notify(host.scene(), "Recording stopped: this session is as long as a replay may be; pushes from now on are not kept");
}

void WindowRecorder::NoteChoice(GameHost& host, int level, int vehicle, int pose, bool anyLevel) {
  // The choice may be the first thing recorded, and the screen size has to come before it.
  NoteScreen(host);
  ReplayFile::Event e;
  e.frame = frame_;
  e.kind = ReplayFile::Event::Kind::Choose;
  e.level = level;
  e.vehicle = vehicle;
  e.pose = pose;
  e.anyLevel = anyLevel;
  if (!Add(host, e)) return;
  // The choice runs its frames at the nominal rate; the replay runs the same ones.
  frame_ = host.scene().time().frameCount();
  SealBlock();
  // Input that changed while the choice ran is taken as the new starting point, not recorded as
  // events of the next frame.
  settled_ = InputSnapshot::Capture(host.input());
}

void WindowRecorder::BeforeFrame(GameHost& host, double seconds) {
  if (stopped_) return;
  if (frame_ >= limits_.frames) {
    Stop(host);
    return;
  }
  NoteScreen(host);
  // A frame is recorded whole or not at all.
  const std::size_t frameStart = file_.events.size();
  const std::uintmax_t bytesBefore = bytes_;
  auto undoFrame = [&] {
    file_.events.resize(frameStart);
    bytes_ = bytesBefore;
  };
  InputSnapshot now = InputSnapshot::Capture(host.input());
  // Only the differences from the last settled input are written.
  for (const InputEvent& e : now.EventsFrom(settled_))
    if (!Add(host, ReplayFile::Event::FromInput(frame_, e))) return undoFrame();
  settled_ = now.Settled();

  const auto clockMs = static_cast<std::int64_t>(std::llround(Services::Clock().Now().SecondsSince(start_) * 1000.0));
  // A time event is written only when the step or the clock, in whole milliseconds, differs from
  // the last one written; 1.2346 s counts as 1235 ms.
  if (!haveTime_ || seconds != lastSeconds_ || clockMs != lastClockMs_) {
    ReplayFile::Event e;
    e.frame = frame_;
    e.kind = ReplayFile::Event::Kind::Time;
    e.seconds = seconds;
    e.clockMs = clockMs;
    if (!Add(host, e)) return undoFrame();
    haveTime_ = true;
    lastSeconds_ = seconds;
    lastClockMs_ = clockMs;
  }

  if (GameManager* gm = host.game()) {
    SceneObject* s = gm->subject.get();
    const ObjectId id = s ? s->id() : ObjectId{};
    // Losing the subject counts as a change too, as the id is then the empty one. The frame noted
    // here is where a snapshot of the last push starts to be watched.
    if (!(id == subject_)) {
      subject_ = id;
      subjectPlacedAt_ = frame_;
    }
  }
  ++frame_;
  SealBlock();
}

void WindowRecorder::SealBlock() {
  if (file_.events.size() < kBlock) return;
  sealedEvents_ += file_.events.size();
  // Snapshots share the sealed blocks by pointer, so a long session need not be copied on the
  // game's thread.
  sealed_.push_back(std::make_shared<const std::vector<ReplayFile::Event>>(std::move(file_.events)));
  file_.events.clear();
}

ReplayFile WindowRecorder::Snapshot(GameHost& host, bool lastPushOnly) const { return SnapshotLater(host, lastPushOnly)(); }

std::function<ReplayFile()> WindowRecorder::SnapshotLater(GameHost& host, bool lastPushOnly) const {
  ReplayFile r = file_;  // the header and the newest events
  r.frames = frame_;
  r.services = tape_->entries();
  // The smaller size is taken so that resizing can only shorten the list.
  if (stopped_) r.services.resize(std::min(r.services.size(), stoppedServices_));
  r.watchFrom = lastPushOnly ? subjectPlacedAt_ : 0;
  r.endState = stopped_ ? stoppedState_ : GameState::Capture(host);
  // The function holds its own copies and never touches the recorder or the game, so the joining
  // can wait until later. It moves its contents out, so it gives the full replay only once.
  return [r = std::move(r), sealed = sealed_, count = eventCount()]() mutable {
    std::vector<ReplayFile::Event> events;
    events.reserve(count);
    // Sealed blocks are older than the events still in the file, so they go first to keep the
    // order of frames.
    for (const auto& block : sealed) events.insert(events.end(), block->begin(), block->end());
    events.insert(events.end(), std::make_move_iterator(r.events.begin()), std::make_move_iterator(r.events.end()));
    r.events = std::move(events);
    return std::move(r);
  };
}
