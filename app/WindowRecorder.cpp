#include "app/WindowRecorder.h"

#include <cmath>

#include "Scripts/GameManager.h"
#include "app/GameHost.h"
#include "app/GameState.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

#ifndef HURTLE_VERSION
#define HURTLE_VERSION "0.0.0"
#endif

using namespace hurtle;

WindowRecorder::WindowRecorder() : tape_(std::make_shared<ServiceTape>()) {}

ServiceSet WindowRecorder::Record(ServiceSet set) { return ServiceTape::Record(tape_, std::move(set)); }

void WindowRecorder::Begin(std::uint64_t seed, double fps, bool developer) {
  file_ = ReplayFile();
  file_.version = HURTLE_VERSION;
  file_.seed = seed;
  file_.fps = fps;
  file_.developer = developer;
  start_ = Services::Clock().Now();
  file_.clock = start_.ToText();
  file_.store = SettingsStore::Current().Dump();
  screenNoted_ = false;
}

void WindowRecorder::NoteScreen(GameHost& host) {
  if (screenNoted_) return;
  // The size the game was laid out for from the start, so a replay opens its window at it (the
  // snapshots below only tell changes).
  screenNoted_ = true;
  file_.events.push_back(
      ReplayFile::Event::FromInput(frame_, InputEvent::Screen(host.input().screenWidth(), host.input().screenHeight())));
}

void WindowRecorder::NoteChoice(GameHost& host, int level, int vehicle, int pose, bool anyLevel) {
  NoteScreen(host);
  ReplayFile::Event e;
  e.frame = frame_;
  e.kind = ReplayFile::Event::Kind::Choose;
  e.level = level;
  e.vehicle = vehicle;
  e.pose = pose;
  e.anyLevel = anyLevel;
  file_.events.push_back(e);
  // The choice runs its frames at the nominal rate; the replay runs the same ones.
  frame_ = host.scene().time().frameCount();
  settled_ = InputSnapshot::Capture(host.input());
}

void WindowRecorder::BeforeFrame(GameHost& host, double seconds) {
  NoteScreen(host);
  InputSnapshot now = InputSnapshot::Capture(host.input());
  for (const InputEvent& e : now.EventsFrom(settled_)) file_.events.push_back(ReplayFile::Event::FromInput(frame_, e));
  settled_ = now.Settled();

  const auto clockMs = static_cast<std::int64_t>(std::llround(Services::Clock().Now().SecondsSince(start_) * 1000.0));
  if (!haveTime_ || seconds != lastSeconds_ || clockMs != lastClockMs_) {
    ReplayFile::Event e;
    e.frame = frame_;
    e.kind = ReplayFile::Event::Kind::Time;
    e.seconds = seconds;
    e.clockMs = clockMs;
    file_.events.push_back(e);
    haveTime_ = true;
    lastSeconds_ = seconds;
    lastClockMs_ = clockMs;
  }

  if (GameManager* gm = host.game()) {
    SceneObject* s = gm->subject.get();
    const ObjectId id = s ? s->id() : ObjectId{};
    if (!(id == subject_)) {
      subject_ = id;
      subjectPlacedAt_ = frame_;
    }
  }
  ++frame_;
}

ReplayFile WindowRecorder::Snapshot(GameHost& host, bool lastPushOnly) const {
  ReplayFile r = file_;
  r.frames = frame_;
  r.services = tape_->entries();
  r.watchFrom = lastPushOnly ? subjectPlacedAt_ : 0;
  r.endState = GameState::Capture(host);
  return r;
}
