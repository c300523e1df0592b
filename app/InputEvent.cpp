/*
 * Carries one input as a plain value that can be applied to an Input or turned into JSON and back.
 * The kind decides what the shared fields mean: id is a finger, a scancode or a controller, code
 * is a phase, a button or an axis, and down also serves as the focus flag. ApplyTo, ToJson and
 * FromJson each switch on the kind and must agree on these meanings, or an event read back would
 * inject something else than the one written.
 */
#include "app/InputEvent.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

#include "app/JsonReader.h"
#include "platform/input/Input.h"

using namespace hurtle;
using nlohmann::json;

namespace {

// Used in both directions, so a name changed here makes JSON written with the old name unreadable.
// A new kind needs a row and a larger array size, besides a case in each of the three switches.
constexpr std::array<std::pair<InputEvent::Kind, const char*>, 10> kKinds{{
    {InputEvent::Kind::MouseMove, "mouseMove"},
    {InputEvent::Kind::MouseButton, "mouseButton"},
    {InputEvent::Kind::Touch, "touch"},
    {InputEvent::Kind::Key, "key"},
    {InputEvent::Kind::ControllerAdded, "controllerAdded"},
    {InputEvent::Kind::ControllerRemoved, "controllerRemoved"},
    {InputEvent::Kind::ControllerButton, "controllerButton"},
    {InputEvent::Kind::ControllerAxis, "controllerAxis"},
    {InputEvent::Kind::Screen, "screen"},
    {InputEvent::Kind::Focus, "focus"},
}};

// Far beyond any screen, small enough that a float keeps whole pixels.
constexpr float kMaxCoordinate = 1e6f;

const char* KindName(InputEvent::Kind k) {
  for (auto& [kind, name] : kKinds)
    if (kind == k) return name;
  // FromJson refuses this name, so an event of a kind missing from the table cannot be read back.
  return "?";
}

bool ReadPosition(JsonReader& r, Vec2& p) {
  // Stops at the first failure, so p.y is not read when x is missing or out of range.
  return r.Float("x", -kMaxCoordinate, kMaxCoordinate, p.x) && r.Float("y", -kMaxCoordinate, kMaxCoordinate, p.y);
}

}  // namespace

// The factories set just the fields their kind uses; the rest keep their defaults and are not read
// by ApplyTo for that kind.
InputEvent InputEvent::MouseMove(Vec2 p) {
  InputEvent e;
  e.kind = Kind::MouseMove;
  e.position = p;
  return e;
}

InputEvent InputEvent::MouseButton(bool down, Vec2 p) {
  InputEvent e;
  e.kind = Kind::MouseButton;
  e.down = down;
  e.position = p;
  return e;
}

InputEvent InputEvent::Key(int scancode, bool down) {
  InputEvent e;
  e.kind = Kind::Key;
  e.id = scancode;
  e.down = down;
  return e;
}

InputEvent InputEvent::Screen(int width, int height) {
  InputEvent e;
  e.kind = Kind::Screen;
  e.width = width;
  e.height = height;
  return e;
}

InputEvent InputEvent::Focus(bool focused) {
  InputEvent e;
  e.kind = Kind::Focus;
  // Shares the field with buttons and keys, but ToJson writes it as "focused".
  e.down = focused;
  return e;
}

void InputEvent::ApplyTo(Input& input) const {
  switch (kind) {
    case Kind::MouseMove: input.InjectMouseMove(position); break;
    case Kind::MouseButton: input.InjectMouseButton(down, position); break;
    // The phase is kept as an int and cast back here, so code must hold a TouchPhase value;
    // FromJson sets it from the three names it accepts.
    case Kind::Touch: input.InjectTouch(id, static_cast<TouchPhase>(code), position); break;
    case Kind::Key: input.InjectKey(id, down); break;
    case Kind::ControllerAdded: input.InjectControllerAdded(id); break;
    case Kind::ControllerRemoved: input.InjectControllerRemoved(id); break;
    case Kind::ControllerButton: input.InjectControllerButton(id, static_cast<ControllerButton>(code), down); break;
    case Kind::ControllerAxis: input.InjectControllerAxis(id, static_cast<ControllerAxis>(code), value); break;
    case Kind::Screen: input.SetScreenSize(width, height); break;
    case Kind::Focus: input.InjectFocus(down); break;
  }
}

json InputEvent::ToJson() const {
  json j;
  j["type"] = KindName(kind);
  switch (kind) {
    case Kind::MouseMove:
      j["x"] = position.x;
      j["y"] = position.y;
      break;
    case Kind::MouseButton:
      j["down"] = down;
      j["x"] = position.x;
      j["y"] = position.y;
      break;
    case Kind::Touch:
      j["finger"] = id;
      // Any code other than Began or Ended is written as "moved" and so reads back as Moved.
      j["phase"] = code == static_cast<int>(TouchPhase::Began) ? "began" : code == static_cast<int>(TouchPhase::Ended) ? "ended" : "moved";
      j["x"] = position.x;
      j["y"] = position.y;
      break;
    case Kind::Key:
      j["scancode"] = id;
      j["down"] = down;
      break;
    case Kind::ControllerAdded:
    case Kind::ControllerRemoved: j["controller"] = id; break;
    case Kind::ControllerButton:
      j["controller"] = id;
      j["button"] = code;
      j["down"] = down;
      break;
    case Kind::ControllerAxis:
      j["controller"] = id;
      j["axis"] = code;
      j["value"] = value;
      break;
    case Kind::Screen:
      j["width"] = width;
      j["height"] = height;
      break;
    case Kind::Focus: j["focused"] = down; break;
  }
  return j;
}

// Fills out as it goes: after a failure it may already hold the new kind and some fields. Fields
// the kind does not use are left as they were, so start from a fresh event.
bool InputEvent::FromJson(const json& j, InputEvent& out, std::string& error) {
  JsonReader r(j, "input event", error);
  std::string type;
  if (!r.String("type", 64, type)) return false;
  bool known = false;
  for (auto& [kind, name] : kKinds)
    if (type == name) {
      out.kind = kind;
      known = true;
    }
  if (!known) return r.Fail("unknown input event type \"" + type + "\"");
  // The minimum is written as a subtraction because 2147483648 does not fit an int and so cannot
  // simply be negated as one.
  constexpr int kIntMax = 2147483647, kIntMin = -kIntMax - 1;
  switch (out.kind) {
    case Kind::MouseMove: return ReadPosition(r, out.position);
    case Kind::MouseButton: return r.Bool("down", out.down) && ReadPosition(r, out.position);
    case Kind::Touch: {
      std::string phase;
      if (!r.Int("finger", kIntMin, kIntMax, out.id) || !r.String("phase", 16, phase) || !ReadPosition(r, out.position))
        return false;
      // The names are matched exactly, so "Began" with a capital is refused with the text that was
      // found.
      if (phase == "began") out.code = static_cast<int>(TouchPhase::Began);
      else if (phase == "moved") out.code = static_cast<int>(TouchPhase::Moved);
      else if (phase == "ended") out.code = static_cast<int>(TouchPhase::Ended);
      else return r.Fail("a touch phase is began, moved or ended, not \"" + phase + "\"");
      return true;
    }
    // The count is one past the last scancode, hence the minus 1. The button and axis limits below
    // work the same way and keep ApplyTo's casts within the enumerators.
    case Kind::Key: return r.Int("scancode", 0, Input::kScancodeCount - 1, out.id) && r.Bool("down", out.down);
    case Kind::ControllerAdded:
    case Kind::ControllerRemoved: return r.Int("controller", kIntMin, kIntMax, out.id);
    case Kind::ControllerButton:
      return r.Int("controller", kIntMin, kIntMax, out.id) &&
             r.Int("button", 0, static_cast<int>(ControllerButton::Count) - 1, out.code) && r.Bool("down", out.down);
    case Kind::ControllerAxis:
      return r.Int("controller", kIntMin, kIntMax, out.id) &&
             r.Int("axis", 0, static_cast<int>(ControllerAxis::Count) - 1, out.code) &&
             r.Float("value", -1.f, 1.f, out.value);
    // A zero or negative size is refused, so SetScreenSize gets at least one pixel each way from
    // an event read here.
    case Kind::Screen: return r.Int("width", 1, 16384, out.width) && r.Int("height", 1, 16384, out.height);
    case Kind::Focus: return r.Bool("focused", out.down);
  }
  // Each kind in the table returns inside the switch, so this is reached just for a kind that has
  // a table row but no case.
  return false;
}
