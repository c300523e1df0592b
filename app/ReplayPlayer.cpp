/*
 * Plays a recorded run again and tells whether it ended in the same state. ReplayRun::Start builds
 * a session from the header's values and the recorded service answers; each Step then applies the
 * events due and runs one frame, until the end is reached and Finish compares the game's state
 * with the recorded one. ReplayPlayer::Play drives those steps, as fast as they go or at recorded
 * speed in a window. The outcome is filled in when a start or a step fails or the run is over, and
 * Describe and ExitStatus turn it into text and a process status.
 */
#include "app/ReplayPlayer.h"

#include <fmt/format.h>

#include <chrono>

#include "app/Driver.h"
#include "app/DriverSession.h"
#include "app/GameHost.h"
#include "app/GameState.h"
#include "app/ReplayFile.h"
#include "app/WindowEvents.h"
#include "platform/services/DateTime.h"
#include "platform/services/ServiceTape.h"

#ifndef HURTLE_VERSION
// Used when the build defines no version. Such a build plays only files that carry this same text.
#define HURTLE_VERSION "0.0.0"
#endif

using hurtle::DateTime;

std::unique_ptr<ReplayRun> ReplayRun::Start(const ReplayFile& file, const Options& options, ReplayOutcome& out) {
  out = ReplayOutcome();
  if (file.version != HURTLE_VERSION) {
    out.message = fmt::format(
        "it was recorded by hurtle {} and this is hurtle {}; a replay plays back only on the version that made it",
        file.version, HURTLE_VERSION);
    return nullptr;
  }
  SessionOptions so;
  so.window = options.window;
  so.ownEvents = options.ownEvents;
  so.offscreenWidth = options.offscreenWidth;
  so.offscreenHeight = options.offscreenHeight;
  so.fps = file.fps;
  so.seed = file.seed;
  so.developer = file.developer;
  so.clock = file.clock;
  so.initialStore = file.store;
  // The services' answers come from the file, so the run does not depend on what they would say
  // today.
  so.playTape = std::make_shared<hurtle::ServiceTape>(file.services);
  // The first Screen event gives the opening size, whatever its frame. It is not taken out of the
  // list, so Step still injects it when it is due. Without one, the session's default size stays.
  for (const auto& e : file.events)
    if (e.kind == ReplayFile::Event::Kind::Input && e.input.kind == InputEvent::Kind::Screen) {
      so.windowWidth = e.input.width;
      so.windowHeight = e.input.height;
      break;
    }
  std::string error;
  std::unique_ptr<ReplayRun> run(new ReplayRun(file));
  run->session_ = DriverSession::Start(so, error);
  if (!run->session_) {
    out.message = "the game did not start: " + error;
    return nullptr;
  }
  run->driver_ = std::make_unique<Driver>(*run->session_);
  run->driver_->SetReplaying(true);
  return run;
}

ReplayRun::~ReplayRun() {
  // The driver was built on the session, so it goes first. Both may be empty when Start failed.
  driver_.reset();
  session_.reset();
}

std::int64_t ReplayRun::frame() const { return session_->frame(); }
std::int64_t ReplayRun::frames() const { return file_.frames; }
double ReplayRun::frameSeconds() const { return session_->frameSeconds(); }

// Returns true after running a frame, with `out` untouched; false means the run is over and `out`
// says how. `next_` keeps the place in the event list between calls.
bool ReplayRun::Step(ReplayOutcome& out) {
  static const DateTime kNever;
  // Parse has already checked the clock of a file; the fallback serves a ReplayFile that was
  // filled in some other way.
  const DateTime start = DateTime::Parse(file_.clock).value_or(kNever);
  for (;;) {
    const std::int64_t frame = session_->frame();
    bool advanced = false;
    while (next_ < file_.events.size() && file_.events[next_].frame <= frame) {
      const ReplayFile::Event& e = file_.events[next_++];
      // Happens only after a command ran several frames. If one at frame 10 ran until 15, an event
      // due at 12 has missed its frame, and playing it late would give a different run.
      if (e.frame < frame) {
        out.result = ReplayOutcome::Result::Different;
        out.frames = frame;
        out.differences.push_back(fmt::format(
            "frame {}: an event was due at frame {}, while a command was still running", frame, e.frame));
        return false;
      }
      switch (e.kind) {
        case ReplayFile::Event::Kind::Input: session_->Inject(e.input); break;
        case ReplayFile::Event::Kind::Time:
          session_->SetFrameSeconds(e.seconds);
          // Counted from the start clock each time and not from the previous event, so rounding
          // does not add up. A clockMs of 1500 is 1.5 seconds after the start.
          session_->services().SetClock(start.AddSeconds(static_cast<double>(e.clockMs) / 1000.0));
          break;
        case ReplayFile::Event::Kind::Choose: {
          std::string ignored;  // a refusal was recorded as such and happens again here
          session_->Choose(e.level, e.vehicle, e.pose, e.anyLevel, ignored);
          break;
        }
        case ReplayFile::Event::Kind::Command: {
          // The command may run frames of its own before it answers, which is why the frame is
          // compared again after the switch.
          const nlohmann::json answer = driver_->Run(e.command);
          // An answer without "ok" counts as failed. The replay stops here, since what follows was
          // recorded after this command had worked.
          if (!answer.value("ok", false)) {
            out.result = ReplayOutcome::Result::Different;
            out.frames = frame;
            out.differences.push_back(fmt::format("frame {}: \"{}\" failed: {}", frame, e.command,
                                                  answer.value("error", std::string("?"))));
            return false;
          }
          break;
        }
      }
      if (session_->frame() != frame) {
        advanced = true;  // the command ran frames of its own; look at the events of the new frame
        break;
      }
    }
    if (advanced) continue;
    // Comes after the events, so those of the last frame still count in the comparison. It is >=
    // because a command may run past the recorded end.
    if (frame >= file_.frames) {
      out = Finish();
      return false;
    }
    session_->Frames(1);
    // A quit during the replay gives Stopped, and the end state is not compared.
    if (session_->quitRequested()) {
      out.result = ReplayOutcome::Result::Stopped;
      out.frames = session_->frame();
      out.message = fmt::format("stopped at frame {} of {}", out.frames, file_.frames);
      return false;
    }
    return true;
  }
}

// Does nothing when the run is already at or past `target`; it cannot go back. It may end beyond
// `target` when a command runs several frames. Reaching the last frame returns true with nothing
// compared yet: that takes one more Step.
bool ReplayRun::RunTo(std::int64_t target, ReplayOutcome& out) {
  while (session_->frame() < target)
    if (!Step(out)) return false;
  return true;
}

ReplayOutcome ReplayRun::Finish() {
  ReplayOutcome out;
  out.frames = session_->frame();
  out.differences = GameState::Compare(file_.endState, GameState::Capture(session_->host()));
  out.result = out.differences.empty() ? ReplayOutcome::Result::Same : ReplayOutcome::Result::Different;
  return out;
}

ReplayOutcome ReplayPlayer::Play(const ReplayFile& file, bool window) {
  ReplayOutcome out;
  ReplayRun::Options options;
  options.window = window;
  auto run = ReplayRun::Start(file, options, out);
  if (!run) return out;
  DriverSession& session = run->session();

  using Clock = std::chrono::steady_clock;
  Clock::time_point paceStart;
  double paced = 0;  // recorded seconds since watchFrom
  bool pacing = false;
  // Until watchFrom the frames run unpaced, and waiting for the display would slow them to its
  // refresh rate.
  if (window && session.host().window()) WindowEvents::SetVsync(*session.host().window(), false);
  for (;;) {
    if (window) {
      if (!pacing && run->frame() >= file.watchFrom) {
        pacing = true;
        paceStart = Clock::now();
        if (session.host().window()) WindowEvents::SetVsync(*session.host().window(), true);
      }
      if (pacing) {
        // Adds the length of the frame about to run and measures the total against one common
        // start, so small errors of single sleeps do not add up. With 0.50 recorded seconds and
        // 0.45 passed, it sleeps for 0.05.
        paced += session.frameSeconds();
        const double ahead = paced - std::chrono::duration<double>(Clock::now() - paceStart).count();
        WindowEvents::SleepSeconds(ahead);
      }
    }
    if (!run->Step(out)) return out;
  }
}

std::string ReplayPlayer::Describe(const std::string& path, const ReplayOutcome& o) {
  switch (o.result) {
    case ReplayOutcome::Result::Same:
      return fmt::format("{}: {} frames replayed; the same records, coins and stored values as recorded", path,
                         o.frames);
    case ReplayOutcome::Result::Stopped: return fmt::format("{}: {}", path, o.message);
    case ReplayOutcome::Result::Refused: return fmt::format("{}: refused: {}", path, o.message);
    case ReplayOutcome::Result::Different: {
      std::string s = fmt::format("{}: the replay ended differently from the recording after {} frames:", path, o.frames);
      for (const std::string& d : o.differences) s += "\n  " + d;
      return s;
    }
  }
  // Reached only with a value outside the enum.
  return path;
}

// Lets a script tell a run that differed (1) from one that was refused (2). Stopping by hand is no
// failure and gives 0.
int ReplayPlayer::ExitStatus(const ReplayOutcome& o) {
  switch (o.result) {
    case ReplayOutcome::Result::Same:
    case ReplayOutcome::Result::Stopped: return 0;
    case ReplayOutcome::Result::Different: return 1;
    case ReplayOutcome::Result::Refused: return 2;
  }
  return 2;
}
