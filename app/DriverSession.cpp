/*
 * Runs one game for a driver and records enough to replay it. Start sets the clock, log sink,
 * listeners and random seed before StartHost builds the GameHost, which calls back into
 * OnServicesInstalled before its scene exists. From then on Frames moves time, while Inject,
 * Choose and RecordCommand add events stamped with frame(), a count that keeps rising across
 * Restart. FinishRecording combines those events with the service tape and the end state.
 */
#include "app/DriverSession.h"

#include <fmt/format.h>

#include <algorithm>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/DesktopKeys.h"
#include "Scripts/Menu/ReplaysMenu.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "app/ClipExport.h"
#include "app/GameHost.h"
#include "app/GameState.h"
#include "app/HeadlessPush.h"
#include "app/ReplayLibrary.h"
#include "app/WindowEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/DateTime.h"
#include "platform/services/ServiceTape.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

#ifndef HURTLE_VERSION
#define HURTLE_VERSION "0.0.0"
#endif

using namespace hurtle;

namespace {
// The log keeps this many unread lines; older ones are dropped (and counted) so a driver that
// never asks does not grow without end.
constexpr std::size_t kMaxLogLines = 10000;
}  // namespace

// On failure the half-built session is destroyed on return, so the destructor must cope with a
// session that has no host and, after a bad clock, no log sink.
std::unique_ptr<DriverSession> DriverSession::Start(const SessionOptions& options, std::string& error) {
  std::unique_ptr<DriverSession> s(new DriverSession());
  s->options_ = options;
  s->frameSeconds_ = 1.0 / options.fps;
  if (!options.clock.empty()) {
    auto clock = DateTime::Parse(options.clock);
    if (!clock) {
      error = "the clock \"" + options.clock + "\" is not a local date and time like 2027-01-05T10:00:00";
      return nullptr;
    }
    s->services_.SetClock(*clock);
  }
  // The clock is read back from services_ rather than copied from the options, so the header holds
  // the actual start time even when the option is empty.
  if (options.record) {
    ReplayFile& r = s->recording_;
    r.version = HURTLE_VERSION;
    r.seed = options.seed;
    r.fps = options.fps;
    r.clock = s->services_.clock().ToText();
    r.developer = options.developer;
    s->tape_ = std::make_shared<ServiceTape>();
  }
  // The sink captures a raw pointer to the session, so it has to be removed before the session
  // dies. At the limit the oldest line makes room for the newest.
  s->logSink_ = Log::AddSink([raw = s.get()](LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(raw->logMutex_);
    if (raw->log_.size() >= kMaxLogLines) {
      raw->log_.erase(raw->log_.begin());
      ++raw->logDropped_;
    }
    raw->log_.push_back(fmt::format("[{}] {}", LogLevelName(level), text));
  });
  s->restListener_ = SubjectPusher::OnZeroRagdollSpeed.Add([raw = s.get()] { ++raw->rests_; });
  // Remembering the rest count at launch lets restAnnounced() ignore earlier rests: with 3 counted
  // at launch it stays false until the fourth. The launch frame later sets where a watched replay
  // begins.
  s->launchListener_ = FireButton::OnFireButtonChange.Add([raw = s.get()](bool released, float) {
    if (released) {
      raw->restsAtLaunch_ = raw->rests_;
      raw->launchFrame_ = raw->frame();
    }
  });
  // The results window's Replay: a recording session saves the run for watching (hurtle --replay
  // FILE --window); any other listens too, so the button is there in its replay as well.
  s->watchListener_ = StatisticMenu::OnWatchAgain.Add([raw = s.get()] { raw->SaveForWatching(); });
  // The Replays window lists the data directory's kept pushes, exports and deletes them (a
  // replay's own session leaves the window empty, as the file's game had it).
  if (!options.playTape && !ReplaysMenu::Source) {
    // The ReplaysMenu hooks are static, so only a session that finds Source empty fills them. This
    // flag makes the destructor clear them only for the session that did.
    s->offersKept_ = true;
    s->clip = std::make_unique<ClipJob>();
    ReplaysMenu::Source = [] { return ReplayLibrary(Paths::DataDir() + "/replays").Rows(); };
    ReplaysMenu::DeleteKept = [](const std::string& id) { ReplayLibrary(Paths::DataDir() + "/replays").Delete(id); };
    ReplaysMenu::ExportKept = [raw = s.get()](const std::string& id) {
      raw->clipNotice = raw->clip->StartInVideos(id);
      if (raw->host_) DesktopKeys::Notify(raw->host_->scene(), raw->clipNotice);
    };
    ReplaysMenu::ExportPercent = [raw = s.get()](const std::string& id) { return raw->clip->PercentOf(id); };
  }
  // Seeded before the host starts, so random draws made while the scene is built repeat for the
  // same seed.
  Random::Seed(options.seed);
  if (!s->StartHost(error)) return nullptr;
  return s;
}

// The clip is finished while the log sink is still attached, and the host is destroyed while the
// hooks and listeners it may call still point to a live session.
DriverSession::~DriverSession() {
  // A clip the session's Replays window started is finished, not dropped, when the session ends.
  if (clip) {
    const ClipJob::State state = clip->Finish();
    if (state == ClipJob::State::Saved) Log::Info("Clip saved: {}", clip->file());
    if (state == ClipJob::State::Failed) Log::Warning("The clip could not be saved");
  }
  host_.reset();
  if (offersKept_) {
    ReplaysMenu::Source = {};
    ReplaysMenu::WatchKept = ReplaysMenu::ExportKept = ReplaysMenu::DeleteKept = {};
    ReplaysMenu::ExportPercent = {};
  }
  SubjectPusher::OnZeroRagdollSpeed.Remove(restListener_);
  FireButton::OnFireButtonChange.Remove(launchListener_);
  StatisticMenu::OnWatchAgain.Remove(watchListener_);
  if (logSink_ >= 0) Log::RemoveSink(logSink_);
}

bool DriverSession::StartHost(std::string& error) {
  HostOptions ho;
  ho.window = options_.window;
  ho.width = options_.windowWidth;
  ho.height = options_.windowHeight;
  ho.offscreenWidth = options_.offscreenWidth;
  ho.offscreenHeight = options_.offscreenHeight;
  ho.scriptedServices = true;
  ho.developer = options_.developer;
  ho.servicesInstalled = [this] { OnServicesInstalled(); };
  host_ = GameHost::Create(ho, error);
  if (!host_) return false;
  firstStart_ = false;
  // These indexes count into the previous host's reports; a new host starts with fresh services,
  // so they return to zero.
  analyticsRead = notificationsRead = openedRead = 0;
  Services::Quit().Reset();
  return true;
}

// Runs inside GameHost::Create, after the default services are in and before the scene is built,
// so the game first sees the chosen store entries and services.
void DriverSession::OnServicesInstalled() {
  SettingsStore& store = SettingsStore::Current();
  // Restarts skip this, so what the game has stored since is kept. The dump follows the initial
  // entries and so records the store as the game first finds it.
  if (firstStart_) {
    for (const auto& e : options_.initialStore) {
      if (e.isInt) store.SetInt(e.key, static_cast<int>(e.intValue));
      else store.SetString(e.key, e.stringValue);
    }
    if (options_.record) recording_.store = store.Dump();
  }
  // A tape takes precedence over any service factory. When recording, the chosen set is wrapped so
  // its answers land in tape_, which is shared across restarts.
  if (options_.playTape) Services::Install(ServiceTape::Play(options_.playTape));
  else if (options_.record || options_.services) {
    ServiceSet set = options_.services ? options_.services() : Services::Scripted();
    Services::Install(options_.record ? ServiceTape::Record(tape_, std::move(set)) : std::move(set));
  }
  // Last, because the script must be applied to the set that stays installed, not to one replaced
  // above.
  services_.ApplyToInstalled();
}

std::int64_t DriverSession::frame() const { return frameBase_ + (host_ ? host_->scene().time().frameCount() : 0); }

void DriverSession::NoteScreen() {
  int w = 0, h = 0;
  if (Renderer* r = host_->renderer()) {
    w = r->width();
    h = r->height();
  } else {
    w = host_->input().screenWidth();
    h = host_->input().screenHeight();
  }
  // Only a change is recorded. Both sizes start at zero, so the first frame with a real size adds
  // an event.
  if (w == lastWidth_ && h == lastHeight_) return;
  lastWidth_ = w;
  lastHeight_ = h;
  if (options_.record) recording_.events.push_back(ReplayFile::Event::FromInput(frame(), InputEvent::Screen(w, h)));
}

void DriverSession::Frames(std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) {
    services_.BeforeFrame();
    if (options_.window && !options_.ownEvents && WindowEvents::DrainForQuit()) windowClosed_ = true;
    // Before RunFrame, so a size change is stamped with the count at which the frame begins.
    NoteScreen();
    if (cameraPixels_ && !host_->renderer())
      if (Camera* camera = Camera::Main(host_->scene())) camera->SetPixelSize(cameraPixels_->first, cameraPixels_->second);
    host_->RunFrame(frameSeconds_);
    if (clip)
      if (std::string notice = clip->PollNotice(); !notice.empty()) {
        clipNotice = notice;
        DesktopKeys::Notify(host_->scene(), notice);
      }
  }
}

void DriverSession::Inject(const InputEvent& event) {
  if (options_.record) recording_.events.push_back(ReplayFile::Event::FromInput(frame(), event));
  event.ApplyTo(host_->input());
  // Marks this size as already noted, so NoteScreen does not record it again once the input
  // reports it. Frames passes cameraPixels_ to the camera when there is no renderer.
  if (event.kind == InputEvent::Kind::Screen) {
    lastWidth_ = event.width;
    lastHeight_ = event.height;
    cameraPixels_ = std::pair(event.width, event.height);
  }
}

void DriverSession::RecordCommand(const std::string& line, std::int64_t frame) {
  if (!options_.record) return;
  ReplayFile::Event e;
  e.frame = frame;
  e.kind = ReplayFile::Event::Kind::Command;
  e.command = line;
  recording_.events.push_back(std::move(e));
}

bool DriverSession::Choose(int level, int vehicle, int pose, bool anyLevel, std::string& error) {
  ReplayFile::Event e;
  // Taken before the choice runs frames of its own, so a replay repeats it from the same point.
  e.frame = frame();
  e.kind = ReplayFile::Event::Kind::Choose;
  e.level = level;
  e.vehicle = vehicle;
  e.pose = pose;
  e.anyLevel = anyLevel;
  PushRequest request;
  request.level = level;
  request.vehicle = vehicle;
  request.pose = pose;
  request.fps = 1.0 / frameSeconds_;
  if (options_.window && !options_.ownEvents) WindowEvents::DrainForQuit();
  // Recorded whatever the outcome: a refused choice has run a frame too, and refuses again in the replay.
  if (options_.record) recording_.events.push_back(std::move(e));
  return ChooseLevelAndSubject(*host_, request, anyLevel, error);
}

bool DriverSession::Restart(std::string& error) {
  // Must precede the reset, since frame() reads the host's counter: after 300 frames the base
  // becomes 300, and 20 more give 320. The old host must also be gone before the new one starts,
  // because its destructor uninstalls the global services and store.
  frameBase_ = frame();
  host_.reset();
  // A game that does not start again leaves the session without one: the driver ends.
  return StartHost(error);
}

bool DriverSession::quitRequested() const { return windowClosed_ || (host_ && host_->quitRequested()); }

std::vector<std::string> DriverSession::TakeLog() {
  std::lock_guard<std::mutex> lock(logMutex_);
  std::vector<std::string> out;
  // After 10,005 unread lines the caller gets a note of 5 dropped, then the latest 10,000.
  if (logDropped_ > 0) out.push_back(fmt::format("[driver] {} older lines were dropped unread", logDropped_));
  out.insert(out.end(), log_.begin(), log_.end());
  log_.clear();
  logDropped_ = 0;
  return out;
}

void DriverSession::SaveForWatching() {
  if (!options_.record || !host_) return;
  const std::string folder = Paths::DataDir() + "/replays";
  if (!Paths::EnsureDir(folder)) return;
  // Works on a copy, so recording continues. At 60 fps a launch at frame 500 is watched from 440,
  // and one at frame 30 from 0.
  ReplayFile r = FinishRecording();
  // From a second before the launch, as the window game's last push starts.
  r.watchFrom = std::clamp<std::int64_t>(launchFrame_ - static_cast<std::int64_t>(options_.fps), 0, r.frames);
  const std::string file = fmt::format("{}/watch-{}.replay", folder, r.frames);
  std::string error;
  if (r.Save(file, error)) watchFiles.push_back(file);
  else Log::Error("the push was not saved for watching: {}", error);
}

ReplayFile DriverSession::FinishRecording() {
  ReplayFile r = recording_;
  r.frames = frame();
  if (tape_) r.services = tape_->entries();
  // After a failed restart there is no host to capture, so the end state is an empty object.
  r.endState = host_ ? GameState::Capture(*host_) : nlohmann::json::object();
  return r;
}
