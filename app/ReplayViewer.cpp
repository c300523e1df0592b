/*
 * Runs a loop that reads the window's events, carries out a waiting seek, steps the run by the
 * time that has passed and redraws when nothing was stepped. Event handlers mostly leave requests
 * behind (a frame to seek to, one step, quit) which the loop then acts on. The run is replaced
 * whenever a seek goes backwards, so the camera service and the timeline are hooked again into
 * each new scene before it is stepped. The timeline's drawing stores the pixel rectangles that the
 * mouse tests read, so a click is judged against the last picture drawn.
 */
#include "app/ReplayViewer.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Scripts/Menu/DesktopKeys.h"
#include "app/ClipExport.h"
#include "app/Driver.h"
#include "app/DriverSession.h"
#include "app/GameHost.h"
#include "app/ReplayFile.h"
#include "app/WindowEvents.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

// A positive step shows less of the world: from 1, two steps give 0.81 and one step back gives
// about 1.11. Sixteen steps from 1 would pass the lower limit, so the zoom stops at 0.2.
void ReplayView::Zoom(int wheelSteps) {
  zoom = std::clamp(zoom * std::pow(0.9f, static_cast<float>(wheelSteps)), kZoomMin, kZoomMax);
}

// Turning following on drops the pan, so the view centres on the game's camera again. Turning it
// off starts from the centre on screen, without which the picture would jump to an old freeCentre.
void ReplayView::SetFollow(bool on, Vec2 currentCentre) {
  follow = on;
  if (on) pan = {};
  else freeCentre = currentCentre;
}

// Following has to end first, because that is what puts the centre on screen into freeCentre.
// Later drags ignore currentCentre and add to freeCentre, so several mouse moves between two
// pictures add up.
void ReplayView::Drag(Vec2 worldOffset, Vec2 currentCentre) {
  if (follow) SetFollow(false, currentCentre);
  freeCentre += worldOffset;
}

// With a bar from pixel 50, 900 wide, for frames 100 to 1100, pixel 275 is a quarter along and
// gives frame 350. Pixels beyond either end give that end's frame. A bar not drawn yet has width 0
// and gives the first frame.
std::int64_t TimelineFrame(float x, float barLeft, float barWidth, std::int64_t first, std::int64_t last) {
  if (barWidth <= 0 || last <= first) return first;
  const double t = std::clamp((x - barLeft) / barWidth, 0.f, 1.f);
  return first + static_cast<std::int64_t>(std::llround(t * static_cast<double>(last - first)));
}

namespace {

// The viewer's camera: after the game's camera has followed its target, the main camera is moved
// to the viewer's view for the drawing and put back right after, so the game never sees it.
class ViewService final : public SceneService {
 public:
  explicit ViewService(const ReplayView& view) : view_(view) {}
  void OnLateFrame(Scene& scene) override { Apply(scene); }
  void OnDraw(Scene& scene) override { Restore(scene); }

  // A second call before Restore must do nothing: it would save the viewer's position as the
  // game's, and Restore would then leave the game's camera moved.
  void Apply(Scene& scene) {
    Camera* c = Camera::Main(scene);
    if (!c || applied_) return;
    saved_ = c->transform().position();
    savedSize_ = c->orthographicSize;
    // The centre and half height are kept after Restore, since the mouse handling needs them
    // between pictures.
    centre_ = view_.Centre({saved_.x, saved_.y});
    c->transform().SetPosition(Vec3(centre_, saved_.z));
    c->orthographicSize = view_.HalfHeight(savedSize_);
    halfHeight_ = c->orthographicSize;
    applied_ = true;
  }
  void Restore(Scene& scene) {
    Camera* c = Camera::Main(scene);
    if (!c || !applied_) return;
    c->transform().SetPosition(saved_);
    c->orthographicSize = savedSize_;
    applied_ = false;
  }
  /// The view of the last frame drawn.
  Vec2 centre() const { return centre_; }
  float halfHeight() const { return halfHeight_; }

 private:
  // Read again at each Apply, so a zoom or drag shows in the next picture. The view has to outlive
  // the scene that owns this service.
  const ReplayView& view_;
  bool applied_ = false;
  Vec3 saved_;
  float savedSize_ = 5;
  Vec2 centre_;
  float halfHeight_ = 5;
};

struct Timeline {
  std::int64_t first = 0, last = 1, now = 0;
  bool paused = false;
  int speed = 0;
  int exportPercent = -1;  ///< how far a clip being made got; -1 while none is
  // Where the bar and the Export button were drawn, in pixels.
  float left = 0, top = 0, width = 0, height = 0;
  float buttonLeft = 0, buttonTop = 0, buttonWidth = 0, buttonHeight = 0;

  // All sizes follow the picture's: at 1000 by 1000 the bar starts at x 50, is 900 wide and 18
  // high, and its top is at y 946. The minimum of 10 keeps it usable in a small window.
  void Draw(Painter& p) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    left = w * 0.05f;
    width = w * 0.9f;
    height = std::max(10.f, h * 0.018f);
    top = h - height * 3.f;
    p.FillRect(left - 4, top - 4, width + 8, height + 8, Color{0, 0, 0, 0.55f});
    // An empty range shows a full bar instead of dividing by zero.
    const double t = last > first ? static_cast<double>(now - first) / static_cast<double>(last - first) : 1.0;
    const float filled = width * static_cast<float>(std::clamp(t, 0.0, 1.0));
    p.FillRect(left, top, filled, height, Color{1.f, 0.85f, 0.29f, 1});
    p.FillRect(left + filled - 3, top - height * 0.6f, 6, height * 2.2f, Color::White());
    // Above the bar's start: two bars while paused, and one mark per halving of the speed.
    const float s = height * 1.6f, y = top - s * 2.f;
    // The backing is four times s wide, enough for the play sign and the two marks of the slowest
    // speed, which end at 3.1 times s.
    p.FillRect(left - 4, y - 6, s * (2.4f + 0.8f * 2), s * 1.2f + 12, Color{0, 0, 0, 0.55f});
    if (paused) {
      p.FillRect(left + s * 0.2f, y, s * 0.35f, s * 1.2f, Color::White());
      p.FillRect(left + s * 0.85f, y, s * 0.35f, s * 1.2f, Color::White());
    } else {
      const Vec2 play[] = {{left + s * 0.2f, y}, {left + s * 1.3f, y + s * 0.6f}, {left + s * 0.2f, y + s * 1.2f}};
      p.FillConvex(play, Color::White());
    }
    for (int i = 0; i < speed; ++i)
      p.FillRect(left + s * (1.8f + i * 0.8f), y + s * 0.3f, s * 0.5f, s * 0.6f, Color{1.f, 0.85f, 0.29f, 1});
    // Above the bar's end: Export (E), with how far the clip got while it is being made.
    buttonHeight = s * 1.2f + 12;
    // The label's size follows the button's height, which has 12 fixed pixels in it, so in small
    // windows the width follows the height as well. With s at 16 the height is 31.2, and the width
    // is about 115 instead of 96.
    buttonWidth = std::max(s * 6.f, buttonHeight * 3.7f);
    buttonLeft = left + width + 4 - buttonWidth;
    buttonTop = y - 6;
    const bool busy = exportPercent >= 0;
    p.FillRect(buttonLeft, buttonTop, buttonWidth, buttonHeight, busy ? Color{0, 0, 0, 0.55f} : Color{0.23f, 0.44f, 0.85f, 0.9f});
    if (busy) p.FillRect(buttonLeft, buttonTop + buttonHeight - 4, buttonWidth * static_cast<float>(exportPercent) / 100.f, 4,
                         Color{1.f, 0.85f, 0.29f, 1});
    const int textPixels = std::max(10, static_cast<int>(buttonHeight * 0.5f));
    TextLabel::DrawCenteredAt(p, busy ? fmt::format("Export {}%", exportPercent) : std::string("Export (E)"),
                              buttonLeft + buttonWidth / 2, buttonTop + buttonHeight / 2, textPixels, Color::White(), true);
  }
  bool HitExport(float x, float y) const {
    return x >= buttonLeft && x <= buttonLeft + buttonWidth && y >= buttonTop && y <= buttonTop + buttonHeight;
  }
  // The area is larger than the bar, to make it easier to grab: a bar at y 946 and 18 high takes
  // clicks from y 919 to 991.
  bool Hit(float x, float y) const { return y >= top - height * 1.5f && y <= top + height * 2.5f && x >= left - 10 && x <= left + width + 10; }
};

class Viewer {
 public:
  Viewer(const ReplayFile& file, const std::string& path) : file_(file), path_(path) {
    timeline_.first = file.watchFrom;
    timeline_.last = file.frames;
    // Stopped stands for "has not reached the end yet"; Run tests for it when the loop is over.
    firstOutcome_.result = ReplayOutcome::Result::Stopped;
  }

  ReplayOutcome Run() {
    if (!Restart(file_.watchFrom)) return firstOutcome_;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double due = 0;
    while (!quit_) {
      const auto now = Clock::now();
      // At most a tenth of a second counts, so the time a long seek or a stall took is not played
      // back afterwards.
      const double real = std::min(0.1, std::chrono::duration<double>(now - last).count());
      last = now;
      HandleEvents();
      if (quit_) break;
      CheckExport();
      // Only the newest request is left by now, so a drag across many timeline positions costs one
      // seek per pass.
      if (seekTo_ >= 0) {
        Seek(seekTo_);
        seekTo_ = -1;
        due = 0;
        // A seek backwards starts a new run, which can fail and leave none; the code below needs
        // one.
        if (!run_) break;
      }
      bool stepped = false;
      if (!ended_ && (!view_.paused || stepOnce_)) {
        if (stepOnce_) {
          stepped = Step();
        } else {
          // At a quarter of the speed, a pass of one frame's length adds a quarter of a frame, so
          // about every fourth pass steps.
          due += real * view_.speedFactor();
          // Recorded frame lengths at the chosen speed; a slow machine drops behind, never floods.
          for (int n = 0; due >= run_->frameSeconds() && n < 4 && !ended_; ++n) {
            due -= run_->frameSeconds();
            stepped = Step() || stepped;
          }
          // What is left is cut to one frame. With 60 frames a second and 0.1 seconds due, four of
          // six frames are played and one of the other two is dropped.
          due = std::min(due, run_->frameSeconds());
        }
        stepOnce_ = false;
      }
      // Panning and zooming must show while paused, at the end and between slow steps too.
      if (!stepped) Redraw();
      WindowEvents::SleepSeconds(1.0 / 60 - std::chrono::duration<double>(Clock::now() - now).count());
    }
    // The game goes first, while view_ and timeline_, which its scene and renderer refer to, still
    // exist. Left to the destructor, those two would be gone before it.
    run_.reset();
    if (!reachedEnd_ && firstOutcome_.result == ReplayOutcome::Result::Stopped) {
      firstOutcome_.frames = timeline_.now;
      firstOutcome_.message = fmt::format("closed at frame {} of {}, before the end", timeline_.now, file_.frames);
    }
    return firstOutcome_;
  }

 private:
  // A fresh playing, raced to `frame` (going back in a run means playing it again).
  bool Restart(std::int64_t frame) {
    run_.reset();
    ended_ = false;
    ReplayRun::Options options;
    options.window = true;
    options.ownEvents = true;
    ReplayOutcome out;
    run_ = ReplayRun::Start(file_, options, out);
    if (!run_) {
      firstOutcome_ = out;
      return false;
    }
    // A new scene may get the old one's address; without this, Attach could take it for the old
    // one and add nothing.
    scene_ = nullptr;
    Attach();
    // Waiting for the display would slow a race down; Run paces itself by sleeping instead.
    if (Window* w = run_->session().host().window()) WindowEvents::SetVsync(*w, false);
    Race(frame);
    return run_ != nullptr;
  }
  // Events are not read in here, so the window does not answer until the frame is reached. Attach
  // comes before each step because the step before it may have replaced the scene.
  void Race(std::int64_t frame) {
    ReplayOutcome out;
    while (run_->frame() < frame && !ended_) {
      Attach();
      if (!run_->Step(out)) End(out);
    }
    timeline_.now = run_->frame();
  }
  void Seek(std::int64_t frame) {
    frame = std::clamp(frame, file_.watchFrom, file_.frames);
    // From frame 900, a seek to 1200 plays 300 frames on, but a seek to 600 plays 600 frames from
    // the start.
    if (frame < run_->frame()) {
      if (!Restart(frame)) run_.reset();
    } else {
      Race(frame);
    }
  }
  // The view and the timeline go into every game the run starts (a restart in it makes a new one).
  void Attach() {
    Scene& scene = run_->session().host().scene();
    if (&scene == scene_) return;
    scene_ = &scene;
    auto service = std::make_unique<ViewService>(view_);
    // The scene owns the service; this pointer is only good as long as scene_ is, and both are
    // replaced together.
    service_ = service.get();
    scene.AddService(std::move(service));
    if (Renderer* r = run_->session().host().renderer())
      r->SetInterfacePass([this](Scene& s, Painter& p) {
        Canvas::DrawAll(s, p);
        timeline_.paused = view_.paused;
        timeline_.speed = view_.speed;
        timeline_.Draw(p);
      });
  }
  bool Step() {
    Attach();
    ReplayOutcome out;
    if (!run_->Step(out)) {
      End(out);
      return false;
    }
    timeline_.now = run_->frame();
    return true;
  }
  // Stopped closes the viewer. With another result the window stays open on the last frame, and
  // seeking back is still possible.
  void End(const ReplayOutcome& out) {
    ended_ = true;
    timeline_.now = run_->frame();
    if (out.result == ReplayOutcome::Result::Stopped) quit_ = true;
    if (!reachedEnd_ && out.result != ReplayOutcome::Result::Stopped) {
      reachedEnd_ = true;
      firstOutcome_ = out;
    }
  }
  // Draws the scene as it stands without stepping the run. No frame runs here to call the
  // service's hooks, so the camera is moved and put back by hand.
  void Redraw() {
    Renderer* r = run_->session().host().renderer();
    if (!r || !service_) return;
    service_->Apply(*scene_);
    r->OnDraw(*scene_);
    service_->Restore(*scene_);
  }
  // Window pixels per event unit (they differ on a high-density display).
  float PixelScale(std::uint32_t windowId) const {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    Renderer* r = run_ ? run_->session().host().renderer() : nullptr;
    int ww = 0, wh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    // A picture 2560 wide in a window 1280 wide gives 2. Without a window or renderer, event units
    // count as pixels.
    return (r && ww > 0) ? static_cast<float>(r->width()) / static_cast<float>(ww) : 1.f;
  }
  void HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: Leave(); break;
        case SDL_KEYDOWN: Key(e.key.keysym.sym); break;
        case SDL_MOUSEWHEEL: view_.Zoom(e.wheel.y); break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            const float k = PixelScale(e.button.windowID);
            const float x = e.button.x * k, y = e.button.y * k;
            // The button is tested first because the two areas overlap: in a picture 1000 high it
            // reaches down to about y 929, while the timeline takes clicks from 919.
            if (timeline_.HitExport(x, y)) {
              Export();
              break;
            }
            scrubbing_ = timeline_.Hit(x, y);
            dragging_ = !scrubbing_;
            if (scrubbing_) seekTo_ = TimelineFrame(x, timeline_.left, timeline_.width, timeline_.first, timeline_.last);
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT) scrubbing_ = dragging_ = false;
          break;
        case SDL_MOUSEMOTION: {
          const float k = PixelScale(e.motion.windowID);
          // Once begun on the bar, a scrub goes on wherever the pointer is, and only its x counts.
          if (scrubbing_) {
            seekTo_ = TimelineFrame(e.motion.x * k, timeline_.left, timeline_.width, timeline_.first, timeline_.last);
          } else if (dragging_ && service_ && run_->session().host().renderer()) {
            // A half height of 5 in a picture 1000 high makes 0.01 world units a pixel. The centre
            // moves against the pointer so the world sticks to it; y keeps its sign because window
            // y grows downwards and world y upwards.
            const float worldPerPixel = 2.f * service_->halfHeight() / static_cast<float>(run_->session().host().renderer()->height());
            view_.Drag({-e.motion.xrel * k * worldPerPixel, e.motion.yrel * k * worldPerPixel}, service_->centre());
          }
          break;
        }
        default: break;
      }
    }
  }
  void Key(SDL_Keycode key) {
    // Recorded time, whatever the viewing speed: 120 frames at 60 a second.
    const std::int64_t twoSeconds = static_cast<std::int64_t>(std::llround(2.0 * file_.fps));
    switch (key) {
      case SDLK_ESCAPE: Leave(); break;
      case SDLK_SPACE: view_.paused = !view_.paused; break;
      case SDLK_1: view_.speed = 0; break;
      case SDLK_2: view_.speed = 1; break;
      case SDLK_3: view_.speed = 2; break;
      case SDLK_PERIOD:
        view_.paused = true;
        stepOnce_ = true;
        break;
      case SDLK_RIGHT:
        if (view_.paused) stepOnce_ = true;
        else seekTo_ = run_->frame() + twoSeconds;
        break;
      // The limit also keeps the request from going negative, which would read as no seek at all.
      case SDLK_LEFT: seekTo_ = std::max(file_.watchFrom, run_->frame() - twoSeconds); break;
      case SDLK_HOME: seekTo_ = file_.watchFrom; break;
      case SDLK_f:
        if (service_) view_.SetFollow(!view_.follow, service_->centre());
        break;
      case SDLK_e: Export(); break;
      default: break;
    }
  }
  void Notice(const std::string& text) {
    if (run_) DesktopKeys::Notify(run_->session().host().scene(), text);
  }
  // A clip being made is finished first, unless asked twice.
  void Leave() {
    if (clip_.running() && !leaving_) {
      leaving_ = true;
      Notice("The clip is finished first: Escape again to drop it");
      return;
    }
    quit_ = true;
  }
  // The push into a clip by another hurtle, so the viewer goes on playing meanwhile; the Export
  // button shows how far it got.
  void Export() { Notice(clip_.StartInVideos(path_)); }
  // Called once a pass, it passes the clip's progress to the timeline and reports its end both in
  // the game and on standard output.
  void CheckExport() {
    bool ended = false;
    const std::string notice = clip_.PollNotice(&ended);
    timeline_.exportPercent = clip_.running() ? clip_.percent() : -1;
    if (!ended) return;
    Notice(notice);
    std::printf("%s\n", notice.c_str());
    std::fflush(stdout);
    if (leaving_) quit_ = true;
  }

  const ReplayFile& file_;
  std::string path_;
  ClipJob clip_;
  std::unique_ptr<ReplayRun> run_;
  Scene* scene_ = nullptr;
  ViewService* service_ = nullptr;
  ReplayView view_;
  Timeline timeline_;
  ReplayOutcome firstOutcome_;
  bool reachedEnd_ = false, ended_ = false, quit_ = false, leaving_ = false, stepOnce_ = false;
  bool scrubbing_ = false, dragging_ = false;
  // Any negative value means that no seek is waiting.
  std::int64_t seekTo_ = -1;
};

}  // namespace

ReplayOutcome ReplayViewer::Watch(const ReplayFile& file, const std::string& path) { return Viewer(file, path).Run(); }
