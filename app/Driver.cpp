/*
 * Runs one text command at a time against the game and answers each with a single line of JSON.
 * Execute calls Run, which splits the line, passes it to Dispatch and turns thrown errors into an
 * answer; Dispatch picks the handler by the first word. Handlers reach the game through session_,
 * advancing it with Frames or feeding it input with Inject. A handler that changes the game or its
 * scripted services by other means sets changed_, and Run then records the line with the frame it
 * began at. The ids in pressed_ link a press in one command to a release in a later one.
 */
#include "app/Driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "Scripts/AdvertisingAndBonuses/AdsInterstitial.h"
#include "Scripts/AdvertisingAndBonuses/AdsManager.h"
#include "Scripts/AdvertisingAndBonuses/AdsRewarded.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "app/CommandLine.h"
#include "app/DriverSession.h"
#include "app/GameHost.h"
#include "app/GameState.h"
#include "app/ClipExport.h"
#include "app/ReplayFile.h"
#include "app/SceneQuery.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/services/ScriptedBrowser.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

using namespace hurtle;
using nlohmann::json;

namespace {

constexpr std::int64_t kMaxFramesPerCommand = 10'000'000;
// Seven days in seconds, the upper bound for both the seconds command and the MAX of every wait.
constexpr double kMaxSeconds = 7 * 86400.0;
// Coordinates are narrowed to float after the check; up to this size a float still holds every
// whole number exactly.
constexpr float kMaxCoordinate = 1e6f;
constexpr std::size_t kMaxKeyBytes = 1024;

// Errors travel as this exception inside the table and come out as {"ok": false}.
struct CommandError {
  std::string message;
};

// Because this never returns, a handler or a branch may end with Fail and need no return value
// after it. Run catches what it throws.
[[noreturn]] void Fail(std::string message) { throw CommandError{std::move(message)}; }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Copies the fields one by one over an object that already holds ok, so callers pass just their
// own fields. With no argument the answer is ok alone.
json Ok(json fields = json::object()) {
  json out = {{"ok", true}};
  for (auto it = fields.begin(); it != fields.end(); ++it) out[it.key()] = it.value();
  return out;
}

// The count includes the command word itself, so "frames 10" has two words and is checked with min
// and max both 2.
void ExpectWords(const CommandLine& c, std::size_t min, std::size_t max, const char* usage) {
  if (c.count() < min || c.count() > max) Fail(std::string("usage: ") + usage);
}

template <class T>
bool ParseNumber(std::string_view s, T& v) {
  // from_chars stops at the first character it cannot use, so the end pointer is compared too:
  // "12x" yields 12 but is refused because the x is left over. An empty word and a value too large
  // for T fail through ec.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

double Number(const std::string& word, double min, double max, const char* what) {
  double v = 0;
  // from_chars accepts "inf" and "nan". A NaN would slip through both range comparisons, since
  // each is false for it, so the finite test has to stay.
  if (!ParseNumber(word, v) || !std::isfinite(v) || v < min || v > max)
    Fail(std::string(what) + " must be a number from " + fmt::format("{:g}", min) + " to " + fmt::format("{:g}", max) +
         ", not " + Quoted(word));
  return v;
}

// Refuses fractions as well as values out of range: "2.5" parses as 2 with ".5" left over, which
// ParseNumber rejects.
std::int64_t Whole(const std::string& word, std::int64_t min, std::int64_t max, const char* what) {
  std::int64_t v = 0;
  if (!ParseNumber(word, v) || v < min || v > max)
    Fail(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
         ", not " + Quoted(word));
  return v;
}

// For handlers that cannot answer without a game manager. It throws instead of returning null, so
// callers use the reference without a check.
GameManager& Game(DriverSession& s) {
  GameManager* gm = s.host().game();
  if (!gm) Fail("the game has no game manager");
  return *gm;
}

const char* ControlName(ActiveControl c) {
  switch (c) {
    case ActiveControl::empty: return "empty";
    case ActiveControl::fireButton: return "fireButton";
    case ActiveControl::controllableVehicle: return "controllableVehicle";
    case ActiveControl::joystick: return "joystick";
  }
  return "?";
}

// Every command with what its answer holds besides "ok" (and "error" when it fails).
struct CommandHelp {
  // The usage form of the command, which Help also uses as the key of its answer; two rows with
  // the same text would leave one answer.
  const char* command;
  const char* answer;
};
// Help text only: Dispatch does not read this table, so a new command needs a row here and a
// branch there. The answer column describes the JSON by hand and has to follow the handlers when
// their fields change.
const CommandHelp kCommands[] = {
    {"frames N", "frame (frames run since the start), time (game seconds, scaled), realTime (seconds of frames)"},
    {"seconds S", "as frames: frame, time, realTime"},
    {"wait rest MAX", "frame, time, realTime, waited (real seconds), timedOut"},
    {"wait active PATH MAX", "frame, time, realTime, waited, timedOut, exists (the object is there)"},
    {"wait inactive PATH MAX", "frame, time, realTime, waited, timedOut, exists"},
    {"click PATH", "frame, time, realTime, target (path of the element that took the pointer), screen [x, y]"},
    {"press PATH", "as click: frame, time, realTime, target, screen"},
    {"release PATH", "as click: frame, time, realTime, target, screen"},
    {"pointer down X Y", "screen [x, y] (the pointer's screen pixels)"},
    {"pointer down world X Y", "screen [x, y]"},
    {"pointer move X Y", "screen [x, y]"},
    {"pointer move world X Y", "screen [x, y]"},
    {"pointer up", "screen [x, y]"},
    {"key down NAME", "scancode"},
    {"key up NAME", "scancode"},
    {"controller add ID", "controllers (how many are plugged in)"},
    {"controller remove ID", "controllers"},
    {"controller button ID NAME down|up", "controllers"},
    {"controller axis ID NAME VALUE", "controllers"},
    {"focus lost|gained", "focused"},
    {"find TYPE", "paths (of the objects carrying a TYPE, active or not)"},
    {"get PATH", "path, active, activeSelf, position [x, y, z], angle, tag, layer, layerName, components, children"},
    {"get PATH:Type", "path (PATH:Type), type, enabled, fields (every registered field by name); an Animator adds "
                      "state (its current state) and stateTime (seconds in it)"},
    {"get PATH Type.field", "value (references read PATH:Type, lists are arrays)"},
    {"get listener", "volume (the listener volume every sound is heard with, 0..1)"},
    {"get ads", "initialized (the game's advertising start succeeded), serviceInitialized, units {UNIT: {kind "
                "(interstitial|rewarded), loaded (a video is loaded)}}, offers {x2|menu|sequenced: {ready (the offer "
                "is shown: x2 and menu by their buttons, sequenced when a video is loaded), prize (coins it pays)}}"},
    {"set PATH Type.field VALUE", "value (the field as it now reads)"},
    {"call PATH Type.Operation [ARG]", "nothing more"},
    {"text PATH", "text (of the label at or below PATH)"},
    {"state", "coins, coinsShown, level, vehicle, pose, control, timeScale, physicsStep, records, pushCoins, "
              "flags, canvases, replays (files the results window's Replay saved, with --record), clip (the Replays "
              "window's Export: making, percent, file, notice), frame"},
    {"store get KEY", "key, value (null when missing)"},
    {"store set KEY int|string VALUE", "key, value"},
    {"store delete KEY", "nothing more"},
    {"store dump", "entries"},
    {"clock", "now (the local time the game reads)"},
    {"clock set ISO", "now"},
    {"clock advance HOURS", "now"},
    {"ads init ok|fail", "nothing more"},
    {"ads load ok|fail [UNIT]", "nothing more"},
    {"ads show completed|skipped|unknown|failed [UNIT]", "nothing more"},
    {"net online|offline", "nothing more"},
    {"net url URL ok|fail", "nothing more"},
    {"analytics", "events [{name, params}] since the last call"},
    {"log", "lines since the last call"},
    {"sounds", "playing (names of the sounds playing now)"},
    {"notifications", "notifications [{id, channel, title, text, fireTime, delivered}] since the last call"},
    {"opened", "addresses (web pages opened since the last call)"},
    {"screenshot FILE", "file, width, height"},
    {"restart", "frame, time, realTime"},
    {"quit", "nothing more; the session ends"},
    {"help", "commands (every command), answers {COMMAND: what its answer holds}"},
};

// The commands array keeps the order of the table, while answers is a plain json object and so
// comes out sorted by key.
json Help() {
  json commands = json::array(), answers = json::object();
  for (const CommandHelp& h : kCommands) {
    commands.push_back(h.command);
    answers[h.command] = h.answer;
  }
  return {{"commands", commands}, {"answers", answers}};
}

}  // namespace

std::string Driver::Execute(std::string_view line) {
  // "ok" (and "error") first, for people reading along; the rest in name order.
  const json answer = Run(line);
  nlohmann::ordered_json out;
  out["ok"] = answer["ok"];
  if (answer.contains("error")) out["error"] = answer["error"];
  for (auto it = answer.begin(); it != answer.end(); ++it)
    if (it.key() != "ok" && it.key() != "error") out[it.key()] = it.value();
  // An indent of -1 keeps the answer on one line. The replace handler turns bytes that are not
  // valid UTF-8, which names and paths may contain, into the replacement character; the default
  // handler would throw here, outside the try block in Run.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Trims the line first, including the carriage return left by CRLF input, so that the text checked
// for replay and recorded is the trimmed one. Exceptions derived from std::exception and
// CommandError both end here as an answer with ok false.
json Driver::Run(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  // Cleared for each command, so a change made by the previous one cannot cause a line that only
  // reads to be recorded.
  changed_ = false;
  json out;
  try {
    CommandLine c;
    std::string error;
    if (line.empty()) Fail("empty line: expected a command (\"help\" lists them)");
    if (!c.Parse(line, error)) Fail(error);
    // Tested before Dispatch, so a command that may not be replayed is refused before it has any
    // effect.
    if (replaying_ && !ReplayFile::IsReplayableCommand(line)) Fail(Quoted(c.word(0)) + " cannot be replayed");
    // Taken before the handler runs, because a click or a restart can move the frame count on. A
    // click sent at frame 100 is recorded at 100, although frames pass while it runs.
    const std::int64_t startFrame = session_.frame();
    out = Dispatch(c);
    // Reached only when the handler returned normally; a command that threw is not recorded.
    if (changed_) session_.RecordCommand(std::string(line), startFrame);
  } catch (const CommandError& e) {
    out = {{"ok", false}, {"error", e.message}};
  } catch (const std::exception& e) {
    out = {{"ok", false}, {"error", std::string("internal error: ") + e.what()}};
  }
  // Looked at after failures as well, so a game that asks to quit in the middle of a command still
  // ends the session and the answer says so.
  if (session_.quitRequested()) {
    out["ended"] = true;
    finished_ = true;
  }
  return out;
}

// Compares the first word with each command in turn. Single-word commands share one count check
// near the end; the others check their own words, either here or in their handler.
json Driver::Dispatch(const CommandLine& c) {
  const std::string& w = c.word(0);
  if (w == "frames") {
    ExpectWords(c, 2, 2, "frames N");
    return Advance(Whole(c.word(1), 0, kMaxFramesPerCommand, "N"));
  }
  if (w == "seconds") {
    ExpectWords(c, 2, 2, "seconds S");
    const double s = Number(c.word(1), 0, kMaxSeconds, "S");
    // Rounds up to whole frames. With a frame of 0.02 s, 0.05 s gives 2.5 and so 3 frames. The
    // small subtraction absorbs division error: a quotient of 25.0000000000001 stays at 25 frames
    // instead of becoming 26.
    const double frames = std::ceil(s / session_.frameSeconds() - 1e-9);
    return Advance(static_cast<std::int64_t>(std::max(0.0, frames)));
  }
  if (w == "wait") return Wait(c);
  if (w == "click") return PointerOnElement(c, true, true);
  if (w == "press") return PointerOnElement(c, true, false);
  if (w == "release") return PointerOnElement(c, false, true);
  if (w == "pointer") return Pointer(c);
  if (w == "key") return Key(c);
  if (w == "controller") return Controller(c);
  if (w == "focus") return Focus(c);
  if (w == "find") return Find(c);
  if (w == "get") return Get(c);
  if (w == "set") return Set(c);
  if (w == "call") return Call(c);
  if (w == "text") return Text(c);
  if (w == "state") {
    ExpectWords(c, 1, 1, "state");
    return State();
  }
  if (w == "store") return Store(c);
  if (w == "clock") return Clock(c);
  if (w == "ads") return Ads(c);
  if (w == "net") return Net(c);
  if (w == "screenshot") return Screenshot(c);
  // The commands without words of their own.
  if (w == "analytics" || w == "log" || w == "sounds" || w == "notifications" || w == "opened" || w == "restart" ||
      w == "quit" || w == "help") {
    // The count includes the command word, so 1 means that nothing follows it.
    if (c.count() != 1) Fail(Quoted(w) + " takes nothing after it");
    if (w == "analytics") return Analytics();
    if (w == "log") return Log();
    if (w == "sounds") return Sounds();
    if (w == "notifications") return Notifications();
    if (w == "opened") return Opened();
    if (w == "restart") return Restart();
    if (w == "help") return Ok(Help());
    // Only quit is left at this point. The flag marks the driver as finished, while the answer to
    // this command is still returned as usual.
    finished_ = true;
    return Ok();
  }
  Fail("unknown command " + Quoted(w) + " (\"help\" lists them)");
}

// Turns a failed lookup into a command error carrying the reason SceneQuery gives, so handlers get
// a reference and need no null check.
SceneObject& Driver::ObjectAt(const std::string& path) {
  std::string error;
  SceneObject* o = SceneQuery(session_.host().scene()).Object(path, error);
  if (!o) Fail(error);
  return *o;
}

// Builds the frame and time fields shared by several answers. Handlers that have already run their
// frames call it with 0 just to get those fields. The clocks are read after the frames, so they
// show where the game now stands.
json Driver::Advance(std::int64_t frames) {
  session_.Frames(frames);
  Time& t = session_.host().scene().time();
  return Ok({{"frame", session_.frame()}, {"time", t.time()}, {"realTime", t.unscaledTime()}});
}

// Each form of wait supplies a condition in done, and one loop then runs single frames until it
// holds, the limit is reached or the game asks to quit. All words are checked before the first
// frame runs.
json Driver::Wait(const CommandLine& c) {
  const std::string& what = c.word(1);
  std::function<bool()> done;
  std::string path;
  double max = 0;
  if (what == "rest") {
    ExpectWords(c, 3, 3, "wait rest MAX");
    max = Number(c.word(2), 0, kMaxSeconds, "MAX");
    done = [this] { return session_.restAnnounced(); };
  } else if (what == "active" || what == "inactive") {
    ExpectWords(c, 4, 4, "wait active|inactive PATH MAX");
    path = c.word(2);
    if (path.empty()) Fail("wait " + what + " needs a PATH");
    max = Number(c.word(3), 0, kMaxSeconds, "MAX");
    // The object is looked up each frame: it may appear, or be destroyed and made again.
    const bool wantActive = what == "active";
    // The lambda holds its own copy of the path. An object that cannot be found counts as not
    // active, so "wait inactive" is met by a destroyed object as well as by a hidden one; the
    // exists field tells the two apart.
    done = [this, path, wantActive] {
      SceneObject* o = SceneQuery(session_.host().scene()).Lookup(path);
      const bool active = o && o->activeInHierarchy();
      return active == wantActive;
    };
  } else {
    Fail("usage: wait rest MAX | wait active PATH MAX | wait inactive PATH MAX");
  }
  std::int64_t frames = 0;
  // The same rounding as in the seconds command: with frames of 0.02 s, a MAX of 1 allows 50
  // frames and a MAX of 0.05 allows 3.
  const std::int64_t limit = static_cast<std::int64_t>(std::ceil(max / session_.frameSeconds() - 1e-9));
  // Tested once before any frame, so a condition that already holds costs no time, and a MAX of 0
  // is a plain check.
  bool met = done();
  while (!met && frames < limit && !session_.quitRequested()) {
    session_.Frames(1);
    ++frames;
    met = done();
  }
  json out = Advance(0);
  out["waited"] = static_cast<double>(frames) * session_.frameSeconds();
  // Also true when the loop stopped because the game asked to quit before the condition held.
  out["timedOut"] = !met;
  if (!path.empty()) out["exists"] = SceneQuery(session_.host().scene()).Lookup(path) != nullptr;
  return out;
}

// Serves click, press and release. It calls the pointer handlers of the element directly instead
// of injecting mouse input, so the held state of the pointer is not consulted. The checks come
// first, so a refused command sends nothing.
json Driver::PointerOnElement(const CommandLine& c, bool down, bool up) {
  const char* usage = down && up ? "click PATH" : down ? "press PATH" : "release PATH";
  ExpectWords(c, 2, 2, usage);
  Scene& scene = session_.host().scene();
  SceneObject* o = &ObjectAt(c.word(1));
  if (!o->activeInHierarchy()) Fail(Quoted(o->Path()) + " is inactive");
  // The element that takes the pointer may be a parent of the one named, for example a button
  // above its label. The screen position still comes from the named object.
  SceneObject* target = EventSystem::HandlerObject(o);
  if (!target)
    Fail("nothing at " + Quoted(o->Path()) + " takes pointer events (no button or other pointer handler on it or above it)");
  if (EventSystem* events = scene.GetService<EventSystem>(); events && events->inputBlocked())
    Fail("pointer input is blocked (a full-screen advertisement is showing)");
  // A release still ends a press that began while the element was interactable.
  if (down)
    if (auto* selectable = target->GetComponent<Selectable>(); selectable && !selectable->IsInteractable())
      Fail("the button at " + Quoted(target->Path()) + " is not interactable");
  // Used as it is when the named object has no UiRect to give a centre.
  Vec2 at = session_.host().input().pointerPosition();
  if (auto* rect = o->GetComponent<UiRect>()) at = rect->ScreenCenter();
  const PointerEvent e{Input::kMouseFinger, at};
  // The id is kept because the handlers called below may destroy the element, and an id can be
  // looked up again where a pointer could not.
  const ObjectId id = target->id();
  auto send = [&](auto reaction) {
    // Handlers may deactivate or destroy the element; the object is looked up again each time.
    auto* obj = dynamic_cast<SceneObject*>(Object::Find(id));
    if (!obj) return;
    // Ids are collected before any handler is called, so a handler that adds or removes components
    // does not disturb the walk over them. Each id is looked up again just before its call, and
    // one whose component is gone is skipped.
    std::vector<ObjectId> handlers;
    for (std::size_t i = 0; i < obj->componentCount(); ++i)
      if (dynamic_cast<PointerHandler*>(obj->component(i)) && obj->component(i)->isActiveAndEnabled())
        handlers.push_back(obj->component(i)->id());
    for (ObjectId h : handlers)
      if (auto* component = dynamic_cast<Component*>(Object::Find(h)))
        if (auto* handler = dynamic_cast<PointerHandler*>(component)) reaction(*handler);
  };
  changed_ = true;
  if (down) {
    send([&](PointerHandler& h) { h.OnPointerDown(e); });
    // Remembered by id so that a release in a later command can find it. Pressing the same element
    // twice leaves one entry, so one release clears it.
    if (std::find(pressed_.begin(), pressed_.end(), id) == pressed_.end()) pressed_.push_back(id);
    // For a click, one frame runs between down and up, so the game sees the element pressed for a
    // frame. A lone press runs no frame here.
    if (up) session_.Frames(1);
  }
  if (up) {
    const auto it = std::find(pressed_.begin(), pressed_.end(), id);
    // OnPointerClick is sent only if this element was pressed before. A release without a press
    // sends OnPointerUp alone.
    const bool wasPressed = it != pressed_.end();
    // Erased before the handlers run, so the press is used up whatever they do.
    if (wasPressed) pressed_.erase(it);
    send([&](PointerHandler& h) { h.OnPointerUp(e); });
    if (wasPressed) send([&](PointerHandler& h) { h.OnPointerClick(e); });
    if (down) session_.Frames(1);
  }
  json out = Advance(0);
  out["target"] = target->Path();
  out["screen"] = {at.x, at.y};
  return out;
}

// Reads X and Y, with or without "world" in front, and converts them to the screen pixels that
// Input uses. Usage and camera problems come back through error, but a bad number throws from
// Number, so callers have to allow for both.
bool Driver::PointerPosition(const CommandLine& c, std::size_t first, Vec2& screen, std::string& error) {
  const bool world = c.word(first) == "world";
  if (world) ++first;
  // With first at 2, "pointer down 10 20" needs 4 words; the word world moves first to 3, and 5
  // are needed.
  if (c.count() != first + 2) {
    error = "usage: pointer down|move X Y (reference pixels, origin top left) or pointer down|move world X Y";
    return false;
  }
  const float x = static_cast<float>(Number(c.word(first), -kMaxCoordinate, kMaxCoordinate, "X"));
  const float y = static_cast<float>(Number(c.word(first + 1), -kMaxCoordinate, kMaxCoordinate, "Y"));
  Input& input = session_.host().input();
  if (world) {
    Camera* camera = Camera::Main(session_.host().scene());
    if (!camera) {
      error = "the scene has no camera to map world points to the screen";
      return false;
    }
    // World points are taken on the plane z = 0, and the depth in the result is dropped.
    const Vec3 s = camera->WorldToScreenPoint({x, y, 0});
    screen = {s.x, s.y};
  } else {
    // The reference screen is 1920 × 1080 with y down from the top; Input has y up from the bottom.
    const float scale = input.referenceScale();
    // Scales first, then flips y. With a scale of 0.5 and a screen 540 pixels high, the reference
    // point (100, 80) becomes (50, 500).
    screen = {x * scale, static_cast<float>(input.screenHeight()) - y * scale};
  }
  return true;
}

// Feeds mouse events through Inject and leaves changed_ alone. Unlike click and press it names no
// element: the event carries just a position. It runs no frame of its own.
json Driver::Pointer(const CommandLine& c) {
  const std::string& what = c.word(1);
  Input& input = session_.host().input();
  std::string error;
  Vec2 at;
  if (what == "up") {
    ExpectWords(c, 2, 2, "pointer up");
    // Down and up have to alternate: an up needs a held pointer, and a down is refused while one
    // is held. A move is allowed in either state.
    if (!input.pointerHeld()) Fail("the pointer is not down");
    // The release happens where the pointer last was, since the command takes no position.
    at = input.mousePosition();
    session_.Inject(InputEvent::MouseButton(false, at));
  } else if (what == "down" || what == "move") {
    if (!PointerPosition(c, 2, at, error)) Fail(error);
    if (what == "down") {
      if (input.pointerHeld()) Fail("the pointer is already down (pointer up first)");
      session_.Inject(InputEvent::MouseButton(true, at));
    } else {
      session_.Inject(InputEvent::MouseMove(at));
    }
  } else {
    Fail("usage: pointer down X Y | pointer move X Y | pointer up (add world before X Y for world coordinates)");
  }
  return Ok({{"screen", {at.x, at.y}}});
}

json Driver::Key(const CommandLine& c) {
  ExpectWords(c, 3, 3, "key down NAME | key up NAME");
  const std::string& what = c.word(1);
  if (what != "down" && what != "up") Fail("usage: key down NAME | key up NAME");
  const int code = Input::ScancodeFromName(c.word(2));
  if (code < 0) Fail("unknown key name " + Quoted(c.word(2)) + " (SDL key names: Space, Return, Escape, A, F5, Left ...)");
  const bool down = what == "down";
  // Rejecting a repeated down or a stray up keeps each injected key event a real change of state.
  const bool held = session_.host().input().GetKey(code);
  if (down && held) Fail("key " + c.word(2) + " is already down");
  if (!down && !held) Fail("key " + c.word(2) + " is not down");
  session_.Inject(InputEvent::Key(code, down));
  return Ok({{"scancode", code}});
}

namespace {

// The names the driver takes for SDL's game controller buttons and axes, in their order.
constexpr const char* kButtonNames[] = {"a",         "b",           "x",         "y",         "back",
                                        "guide",     "start",       "leftstick", "rightstick", "leftshoulder",
                                        "rightshoulder", "dpup",    "dpdown",    "dpleft",    "dpright"};
constexpr const char* kAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
// These catch a name added or dropped, but not two names swapped. The index of a name is sent as
// the event code, so the order must match the enum: "start" is entry 6 and goes out as 6.
static_assert(std::size(kButtonNames) == static_cast<std::size_t>(ControllerButton::Count));
static_assert(std::size(kAxisNames) == static_cast<std::size_t>(ControllerAxis::Count));

// Returns the position of an exact, case-sensitive match, or -1, which callers test before using
// it as a code.
template <std::size_t N>
int IndexOf(const char* const (&names)[N], const std::string& word) {
  for (std::size_t i = 0; i < N; ++i)
    if (word == names[i]) return static_cast<int>(i);
  return -1;
}

// Joins the names with commas for error messages, so a caller who mistypes a name sees the
// accepted ones.
template <std::size_t N>
std::string Listed(const char* const (&names)[N]) {
  std::string out;
  for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

}  // namespace

// Fills one InputEvent step by step and injects it only at the end, after every check has passed,
// so a refused command leaves the controllers as they were.
json Driver::Controller(const CommandLine& c) {
  const char* usage =
      "controller add ID | controller remove ID | controller button ID NAME down|up | controller axis ID NAME VALUE";
  // Tested before the id is read, so that a short command gets the usage text and not a complaint
  // about an empty ID.
  if (c.count() < 3) Fail(std::string("usage: ") + usage);
  const std::string& what = c.word(1);
  const int id = static_cast<int>(Whole(c.word(2), 0, 1'000'000, "ID"));
  Input& input = session_.host().input();
  const bool connected = input.HasController(id);
  InputEvent e;
  e.id = id;
  if (what == "add" || what == "remove") {
    ExpectWords(c, 3, 3, usage);
    if (what == "add" && connected) Fail(fmt::format("controller {} is already connected", id));
    if (what == "remove" && !connected) Fail(fmt::format("controller {} is not connected", id));
    e.kind = what == "add" ? InputEvent::Kind::ControllerAdded : InputEvent::Kind::ControllerRemoved;
  } else if (what == "button") {
    ExpectWords(c, 5, 5, usage);
    e.kind = InputEvent::Kind::ControllerButton;
    e.code = IndexOf(kButtonNames, c.word(3));
    if (e.code < 0) Fail("unknown controller button " + Quoted(c.word(3)) + " (" + Listed(kButtonNames) + ")");
    if (c.word(4) != "down" && c.word(4) != "up") Fail(std::string("usage: ") + usage);
    e.down = c.word(4) == "down";
  } else if (what == "axis") {
    ExpectWords(c, 5, 5, usage);
    e.kind = InputEvent::Kind::ControllerAxis;
    e.code = IndexOf(kAxisNames, c.word(3));
    if (e.code < 0) Fail("unknown controller axis " + Quoted(c.word(3)) + " (" + Listed(kAxisNames) + ")");
    e.value = static_cast<float>(Number(c.word(4), -1, 1, "VALUE"));
  } else {
    Fail(std::string("usage: ") + usage);
  }
  // Button and axis events need a connected controller. The test comes after the words are
  // checked, so a misspelt name is reported first.
  if ((what == "button" || what == "axis") && !connected) Fail(fmt::format("controller {} is not connected", id));
  session_.Inject(e);
  return Ok({{"controllers", input.controllerCount()}});
}

json Driver::Focus(const CommandLine& c) {
  ExpectWords(c, 2, 2, "focus lost|gained");
  if (c.word(1) != "lost" && c.word(1) != "gained") Fail("usage: focus lost|gained");
  // Read back from Input in the answer below, which therefore shows the state after the event and
  // not the word that was sent.
  session_.Inject(InputEvent::Focus(c.word(1) == "gained"));
  return Ok({{"focused", session_.host().input().focused()}});
}

json Driver::Find(const CommandLine& c) {
  ExpectWords(c, 2, 2, "find TYPE");
  json paths;
  std::string error;
  if (!SceneQuery(session_.host().scene()).Find(c.word(1), paths, error)) Fail(error);
  return Ok({{"paths", paths}});
}

// With two words it describes an object, or a component when the path is PATH:Type; with a third
// it reads one field.
json Driver::Get(const CommandLine& c) {
  ExpectWords(c, 2, 3, "get PATH [Type.field] | get PATH:Type | get listener | get ads");
  // "listener" and "ads" are special only when nothing follows them. With a field after it, the
  // word is treated as an object path.
  if (c.count() == 2 && c.word(1) == "listener") return Ok({{"volume", GameState::Shortest(AudioListener::volume())}});
  if (c.count() == 2 && c.word(1) == "ads") return Ok(AdsState());
  SceneQuery query(session_.host().scene());
  std::string error;
  hurtle::Component* component = nullptr;
  SceneObject* o = query.Object(c.word(1), error, &component);
  if (!o) Fail(error);
  if (c.count() == 2) return Ok(component ? SceneQuery::Describe(*component) : SceneQuery::Describe(*o));
  json value;
  if (!query.Get(*o, c.word(2), value, error)) Fail(error);
  return Ok({{"value", value}});
}

json Driver::Set(const CommandLine& c) {
  // Only a minimum, since VALUE may itself contain spaces and so split into several words.
  if (c.count() < 4) Fail("usage: set PATH Type.field VALUE");
  SceneQuery query(session_.host().scene());
  std::string error;
  SceneObject* o = &ObjectAt(c.word(1));
  json value;
  // Takes the raw text after the field name, not a word. For a VALUE of [1, 2] the words would be
  // "[1," and "2]", while rest(2) gives the whole list. The value answered is the one the query
  // hands back.
  if (!query.Set(*o, c.word(2), c.rest(2), value, error)) Fail(error);
  changed_ = true;
  return Ok({{"value", value}});
}

json Driver::Call(const CommandLine& c) {
  if (c.count() < 3) Fail("usage: call PATH Type.Operation [ARG]");
  SceneQuery query(session_.host().scene());
  std::string error;
  SceneObject* o = &ObjectAt(c.word(1));
  // ARG is raw text as in Set, and it is an empty view when nothing follows the operation.
  if (!query.Call(*o, c.word(2), c.rest(2), error)) Fail(error);
  changed_ = true;
  return Ok();
}

json Driver::Text(const CommandLine& c) {
  ExpectWords(c, 2, 2, "text PATH");
  std::string error, text;
  SceneObject* o = &ObjectAt(c.word(1));
  if (!SceneQuery::Text(*o, text, error)) Fail(error);
  return Ok({{"text", text}});
}

// Either kind of advertisement, or the manager itself, may be missing. A missing kind gets no
// entry in units, and without a manager initialized is false, so the command still answers.
json Driver::AdsState() {
  GameManager& gm = Game(session_);
  const AdsManager* manager = gm.adsManager.get();
  const AdsRewarded* rewarded = manager ? manager->adsRewarded.get() : nullptr;
  const AdsInterstitial* interstitial = manager ? manager->adsInterstitial.get() : nullptr;
  json units = json::object();
  if (interstitial) units[interstitial->_adUnitId] = {{"kind", "interstitial"}, {"loaded", interstitial->IsLoaded()}};
  if (rewarded) units[rewarded->_adUnitId] = {{"kind", "rewarded"}, {"loaded", rewarded->IsLoaded()}};
  const bool video = rewarded && rewarded->IsLoaded();
  // The x2 and menu offers are ready when the game shows their buttons; the gift offer has no
  // button of its own and pays whenever a video is loaded.
  json offers = {{"x2", {{"ready", gm.isRewardedAdsX2ButtonReady}, {"prize", gm.coinsAmountForAdsRewardedX2}}},
                 {"menu", {{"ready", gm.isRewardedAdsMenuButtonReady}, {"prize", gm.CoinsAmountForAdsRewardedMenu()}}},
                 {"sequenced", {{"ready", video}, {"prize", gm.CoinsAmountForSequencedRewardedMenu}}}};
  return {{"initialized", manager && manager->_adsWasInitialized},
          {"serviceInitialized", Services::Ads().initialized()},
          {"units", units},
          {"offers", offers}};
}

json Driver::State() {
  GameManager& gm = Game(session_);
  Time& t = session_.host().scene().time();
  // Stays null when the controls or their label are missing, which keeps "no label" apart from a
  // label with empty text.
  json coinsShown = nullptr;
  if (TopControls* top = gm._topControls.get())
    if (TextLabel* label = top->playerCoinsAmount.get()) coinsShown = label->text;
  json canvases = json::object();
  // Finds the canvases through the registered fields of GameManager, so a new registered field
  // whose name begins with _canvas appears here without a change to this code.
  if (const TypeInfo* type = TypeRegistry::Get().Of<GameManager>())
    for (const FieldInfo* f : type->AllFields()) {
      // rfind with position 0 can match only at the very start, which makes this a test for the
      // prefix.
      if (f->name.rfind("_canvas", 0) != 0) continue;
      // A reference is expected to encode as the path of its object. A field that does not encode
      // as a string, or whose path finds nothing, is reported as null, distinct from false for an
      // inactive canvas.
      const Data d = f->encode(gm);
      SceneObject* o = d.isString() ? session_.host().scene().Find(d.asString()) : nullptr;
      canvases[f->name] = o ? json(o->activeInHierarchy()) : json(nullptr);
    }
  return Ok({{"coins", gm.GetPlayerCoins()},
             {"coinsShown", coinsShown},
             {"level", gm.currentLevelIndex},
             {"vehicle", gm.currentVehicleIndex},
             {"pose", gm.currentPoseIndex},
             {"control", ControlName(gm.currentControl)},
             {"timeScale", GameState::Shortest(t.timeScale())},
             {"physicsStep", GameState::Shortest(t.fixedDeltaTime())},
             {"records", GameState::Records(gm)},
             {"pushCoins", GameState::PushCoins(gm)},
             {"flags",
              {{"restarted", gm._restarted},
               {"isPushed", gm._isPushed},
               {"canRestart", gm._canRestart},
               {"subjectPushed", gm._subjectPushed},
               {"subjectStopped", gm._subjectStopped}}},
             {"canvases", canvases},
             {"replays", session_.watchFiles},
             {"clip", {{"making", session_.clip && session_.clip->running()},
                       {"percent", session_.clip ? session_.clip->percent() : 0},
                       {"file", session_.clip ? session_.clip->file() : std::string()},
                       {"notice", session_.clipNotice}}},
             {"frame", session_.frame()}});
}

// Reads and writes the settings store directly. Only set and delete mark the command as a change;
// get and dump leave changed_ as it was.
json Driver::Store(const CommandLine& c) {
  SettingsStore& store = session_.host().store();
  const std::string& what = c.word(1);
  // Checks the key when it is called, so dump, which has no key, never meets these errors. It
  // returns a reference to the word held by c.
  auto key = [&]() -> const std::string& {
    const std::string& k = c.word(2);
    if (k.empty()) Fail("the key is empty");
    if (k.size() > kMaxKeyBytes) Fail("the key is longer than " + std::to_string(kMaxKeyBytes) + " bytes");
    return k;
  };
  if (what == "get") {
    ExpectWords(c, 3, 3, "store get KEY");
    const std::string& k = key();
    // Only an exact match counts among the entries Dump returns for this key; without one the
    // value is null and the answer is still ok.
    for (const auto& e : store.Dump(k))
      if (e.key == k) return Ok({{"key", k}, {"value", e.isInt ? json(e.intValue) : json(e.stringValue)}});
    return Ok({{"key", k}, {"value", nullptr}});
  }
  if (what == "set") {
    if (c.count() < 5) Fail("usage: store set KEY int|string VALUE");
    const std::string& k = key();
    const std::string& type = c.word(3);
    if (type == "int") {
      ExpectWords(c, 5, 5, "store set KEY int VALUE");
      // The bounds are those of a 32-bit int, so the cast below loses nothing: 2147483647 is
      // accepted and 2147483648 is refused.
      const auto v = Whole(c.word(4), -2147483647LL - 1, 2147483647LL, "an int value");
      store.SetInt(k, static_cast<int>(v));
      changed_ = true;
      if (store.lastWriteFailed()) Fail("the value is held in memory but not saved: " + store.saveProblem());
      return Ok({{"key", k}, {"value", v}});
    }
    if (type == "string") {
      // The rest of the line as it stands; a JSON string literal for leading spaces or an empty value.
      std::string value(c.rest(3));
      if (!value.empty() && value.front() == '"') {
        // A value that begins with a quote must be one complete literal. Text after the closing
        // quote, as in "a" b, makes the parse fail and nothing is stored.
        auto parsed = json::parse(value, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_string()) Fail("a quoted value must be one JSON string: " + value);
        value = parsed.get<std::string>();
      }
      store.SetString(k, value);
      changed_ = true;
      if (store.lastWriteFailed()) Fail("the value is held in memory but not saved: " + store.saveProblem());
      return Ok({{"key", k}, {"value", value}});
    }
    Fail("usage: store set KEY int|string VALUE (the type is int or string, not " + Quoted(type) + ")");
  }
  if (what == "delete") {
    ExpectWords(c, 3, 3, "store delete KEY");
    store.DeleteKey(key());
    changed_ = true;
    return Ok();
  }
  if (what == "dump") {
    ExpectWords(c, 2, 2, "store dump");
    return Ok({{"entries", GameState::Store(store)}});
  }
  Fail("usage: store get KEY | store set KEY int|string VALUE | store delete KEY | store dump");
}

json Driver::Clock(const CommandLine& c) {
  const std::string& what = c.word(1);
  ServiceScript& s = session_.services();
  // Reading the time returns before changed_ is set, so a plain "clock" is not recorded.
  if (c.count() == 1) return Ok({{"now", s.clock().ToText()}});
  if (what == "set") {
    ExpectWords(c, 3, 3, "clock set ISO");
    auto t = DateTime::Parse(c.word(2));
    if (!t) Fail("not a local date and time like 2027-01-05T10:00:00: " + Quoted(c.word(2)));
    s.SetClock(*t);
  } else if (what == "advance") {
    ExpectWords(c, 3, 3, "clock advance HOURS");
    // The bound is 8,760,000 hours, or 1000 years of 365 days, in either direction. Fractions are
    // allowed, so 0.5 is half an hour, and a negative number moves the clock back.
    s.AdvanceClock(Number(c.word(2), -24.0 * 365 * 1000, 24.0 * 365 * 1000, "HOURS"));
  } else {
    Fail("usage: clock set ISO | clock advance HOURS");
  }
  changed_ = true;
  return Ok({{"now", s.clock().ToText()}});
}

// Sets how the scripted advertising service is to behave; it shows no advertisement itself. Each
// outcome word is checked before the script is touched, so a mistyped command leaves the script
// unchanged.
json Driver::Ads(const CommandLine& c) {
  const std::string& what = c.word(1);
  const std::string& how = c.word(2);
  ServiceScript& s = session_.services();
  if (what == "init") {
    ExpectWords(c, 3, 3, "ads init ok|fail");
    if (how != "ok" && how != "fail") Fail("usage: ads init ok|fail");
    s.SetInitialization(how == "ok");
  } else if (what == "load") {
    ExpectWords(c, 3, 4, "ads load ok|fail [UNIT]");
    if (how != "ok" && how != "fail") Fail("usage: ads load ok|fail [UNIT]");
    // When UNIT is left out, word(3) is the empty string, and that is what the script receives.
    s.SetLoad(how == "ok", c.word(3));
  } else if (what == "show") {
    ExpectWords(c, 3, 4, "ads show completed|skipped|unknown|failed [UNIT]");
    // One outcome word sets either the completion or the failure, and the other member keeps its
    // default.
    ScriptedAdService::ShowScript script;
    if (how == "completed") script.completion = AdCompletion::Completed;
    else if (how == "skipped") script.completion = AdCompletion::Skipped;
    else if (how == "unknown") script.completion = AdCompletion::Unknown;
    else if (how == "failed") script.failure = AdShowError::InternalError;
    else Fail("usage: ads show completed|skipped|unknown|failed [UNIT]");
    s.SetShow(script, c.word(3));
  } else {
    Fail("usage: ads init ok|fail | ads load ok|fail [UNIT] | ads show completed|skipped|unknown|failed [UNIT]");
  }
  changed_ = true;
  return Ok();
}

json Driver::Net(const CommandLine& c) {
  const std::string& what = c.word(1);
  ServiceScript& s = session_.services();
  if (what == "online" || what == "offline") {
    ExpectWords(c, 2, 2, "net online|offline");
    s.SetOnline(what == "online");
  } else if (what == "url") {
    ExpectWords(c, 4, 4, "net url URL ok|fail");
    const std::string& how = c.word(3);
    if (how != "ok" && how != "fail") Fail("usage: net url URL ok|fail");
    // Needed although the word count is already checked, because a quoted empty word counts as a
    // word.
    if (c.word(2).empty() || c.word(2).size() > 4096) Fail("the address must be 1 to 4096 bytes long");
    s.SetUrl(c.word(2), how == "ok");
  } else {
    Fail("usage: net online|offline | net url URL ok|fail");
  }
  changed_ = true;
  return Ok();
}

// Reports only what is new since the last call. With analyticsRead at 3 and 5 events in the list,
// it returns the last two and moves the mark to 5. If another kind of analytics service is in use,
// the answer is an empty list.
json Driver::Analytics() {
  json events = json::array();
  if (auto* a = dynamic_cast<ScriptedAnalyticsService*>(&Services::Analytics())) {
    const auto& all = a->events();
    // The min keeps the start within the list when it has become shorter than the mark, so the
    // loop then runs zero times.
    for (std::size_t i = std::min(session_.analyticsRead, all.size()); i < all.size(); ++i) {
      json params = json::object();
      for (const auto& [k, v] : all[i].params)
        params[k] = std::holds_alternative<int>(v) ? json(std::get<int>(v)) : json(std::get<std::string>(v));
      events.push_back({{"name", all[i].name}, {"params", params}});
    }
    session_.analyticsRead = all.size();
  }
  return Ok({{"events", events}});
}

json Driver::Log() { return Ok({{"lines", session_.TakeLog()}}); }

// A missing game or audio manager gives an empty list, not an error, unlike the handlers that go
// through Game.
json Driver::Sounds() {
  json playing = json::array();
  if (GameManager* gm = session_.host().game())
    if (AudioManager* audio = gm->audioManager.get())
      for (const auto& sound : audio->sounds)
        if (audio->CheckIsPlaying(sound.name)) playing.push_back(sound.name);
  return Ok({{"playing", playing}});
}

json Driver::Notifications() {
  json out = json::array();
  // Held by value, so the entries stay put while the answer is built.
  const auto all = Services::Notifications().Scheduled();
  for (std::size_t i = std::min(session_.notificationsRead, all.size()); i < all.size(); ++i) {
    const Notification& n = all[i];
    out.push_back({{"id", n.id},
                   {"channel", n.channelId},
                   {"title", n.title},
                   {"text", n.text},
                   {"fireTime", n.fireTime.ToText()},
                   {"delivered", n.delivered}});
  }
  // The mark counts positions in the list, so each entry is reported once with the delivered flag
  // it has at that moment; a later delivery does not bring it back.
  session_.notificationsRead = all.size();
  return Ok({{"notifications", out}});
}

json Driver::Opened() {
  json out = json::array();
  // Only the scripted browser keeps a list of opened pages. With any other the answer is empty and
  // openedRead does not move.
  if (auto* b = dynamic_cast<ScriptedBrowser*>(&Services::Browser())) {
    const auto& all = b->opened();
    for (std::size_t i = std::min(session_.openedRead, all.size()); i < all.size(); ++i) out.push_back(all[i]);
    session_.openedRead = all.size();
  }
  return Ok({{"addresses", out}});
}

// Checks the path before drawing, so a bad file name costs no frame. The picture shows the scene
// as it stands, and no game frame is run.
json Driver::Screenshot(const CommandLine& c) {
  ExpectWords(c, 2, 2, "screenshot FILE");
  namespace fs = std::filesystem;
  const fs::path file(c.word(1));
  std::error_code ec;
  // A path that ends in a slash, such as shots/, has an empty file name and is refused here.
  if (file.empty() || file.filename().empty()) Fail("screenshot needs a file name");
  // The overload with an error code does not throw: a path that does not exist is just not a
  // directory, which is the usual case for a new file.
  if (fs::is_directory(file, ec)) Fail(Quoted(file.string()) + " is a directory");
  // A bare file name has no parent path, so the current folder is checked in its place.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) Fail("the folder " + Quoted(folder.string()) + " does not exist");
  GameHost& host = session_.host();
  Scene& scene = host.scene();
  bool saved = false;
  int width = 0, height = 0;
  if (Renderer* r = host.renderer()) {
    // The frame as it stands, drawn again into the back buffer; the next frame draws over it.
    r->DrawFrame(scene);
    saved = r->target().SavePng(file.string());
    width = r->width();
    height = r->height();
  } else {
    // Headless runs draw nothing per frame; one picture is drawn now at the size Input reports,
    // which is the size the interface was laid out for.
    width = host.input().screenWidth();
    height = host.input().screenHeight();
    std::string error;
    auto target = OffscreenTarget::Create(width, height, error);
    if (!target) Fail("cannot make an off-screen picture: " + error);
    // Declared after the target it draws into, so it is destroyed first. The interface pass has to
    // be set before DrawFrame for the canvases to be in the picture.
    Renderer renderer(*target);
    renderer.SetInterfacePass(&Canvas::DrawAll);
    renderer.DrawFrame(scene);
    saved = target->SavePng(file.string());
  }
  if (!saved) Fail("cannot write " + Quoted(file.string()));
  return Ok({{"file", file.string()}, {"width", width}, {"height", height}});
}

json Driver::Restart() {
  std::string error;
  // The ids belong to objects of the run that is ending, so a press made before the restart must
  // not turn a later release into a click.
  pressed_.clear();
  if (!session_.Restart(error)) {
    // Without a running game there is nothing left to command, so a failed restart also finishes
    // the driver; the reason goes out in the answer.
    finished_ = true;
    Fail("the game did not start again: " + error);
  }
  changed_ = true;
  return Advance(0);
}
