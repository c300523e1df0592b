/*
 * Turns Inject* calls into state that game code polls during a frame. Injection sets held state
 * and one-frame transitions side by side, the getters only read them, and EndFrame drops the
 * transitions, so it must run after game code has looked. Touches sit in a vector in order of
 * arrival, and its front entry serves as the primary pointer. The left mouse button goes through
 * the same touch path under kMouseFinger. Getters take a list index for controllers, while the
 * Inject* calls take the controller's id.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <string>

#include "platform/input/ReferenceScale.h"

namespace hurtle {

// SdlEventPump casts SDL's numbers straight to these enums, so the last value of each must match
// SDL's.
static_assert(static_cast<int>(ControllerButton::DPadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(ControllerAxis::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(Input::kScancodeCount == SDL_NUM_SCANCODES);

namespace {
// Bits of one keys_ entry. A key tapped within one frame ends as kDown | kUp = 6 with kHeld clear,
// so both transitions are still reported.
constexpr std::uint8_t kHeld = 1, kDown = 2, kUp = 4;
}

void Input::EndFrame() {
  // Ended touches stay listed until here so that pointerUp and GetTouch can report the lift.
  std::erase_if(touches_, [](const TouchState& t) { return t.endedThisFrame; });
  for (auto& t : touches_) {
    t.beganThisFrame = false;
    // The new baseline for deltaPosition: several moves in one frame add up to a single delta from
    // this point.
    t.frameStart = t.position;
  }
  for (auto& k : keys_) k &= kHeld;
  for (auto& c : controllers_) c.pressedThisFrame = 0;
  focusLost_ = focusGained_ = false;
  wheel_ = 0;
}

void Input::SetScreenSize(int width, int height) {
  // Keeps the last valid size when a dimension is zero or negative.
  if (width > 0 && height > 0) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
}

float Input::referenceScale() const {
  return ReferenceScale(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
}

bool Input::pointerDown() const { return !touches_.empty() && touches_.front().beganThisFrame; }
bool Input::pointerHeld() const { return !touches_.empty() && !touches_.front().endedThisFrame; }
bool Input::pointerUp() const { return !touches_.empty() && touches_.front().endedThisFrame; }

Vec2 Input::pointerPosition() const { return touches_.empty() ? mousePosition_ : touches_.front().position; }

Touch Input::GetTouch(int index) const {
  Touch out;
  // A bad index yields a default Touch, whose phase is Began but whose pressedThisFrame is false.
  if (index < 0 || index >= touchCount()) return out;
  const TouchState& t = touches_[static_cast<std::size_t>(index)];
  out.fingerId = t.fingerId;
  out.position = t.position;
  out.deltaPosition = t.position - t.frameStart;
  out.pressedThisFrame = t.beganThisFrame;
  // Ended wins over Began: a tap within one frame reports Ended, with pressedThisFrame still true.
  if (t.endedThisFrame)
    out.phase = TouchPhase::Ended;
  else if (t.beganThisFrame)
    out.phase = TouchPhase::Began;
  else
    out.phase = out.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
  return out;
}

bool Input::GetKey(int scancode) const {
  return scancode >= 0 && scancode < kScancodeCount && (keys_[static_cast<std::size_t>(scancode)] & kHeld);
}
bool Input::GetKeyDown(int scancode) const {
  return scancode >= 0 && scancode < kScancodeCount && (keys_[static_cast<std::size_t>(scancode)] & kDown);
}
bool Input::GetKeyUp(int scancode) const {
  return scancode >= 0 && scancode < kScancodeCount && (keys_[static_cast<std::size_t>(scancode)] & kUp);
}

int Input::ScancodeFromName(std::string_view name) {
  // A plain table lookup in SDL: it needs no initialised subsystem.
  SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
  // The key getters range-check their scancode, so -1 makes an unknown name read as not pressed.
  return code == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(code);
}

bool Input::HasController(int id) const {
  for (const auto& c : controllers_)
    if (c.id == id) return true;
  return false;
}

bool Input::GetButton(int controller, ControllerButton button) const {
  // The argument is a position in the list, not the injected id; removing a controller shifts the
  // later ones down by one.
  if (controller < 0 || controller >= controllerCount()) return false;
  return controllers_[static_cast<std::size_t>(controller)].buttons & (1u << static_cast<int>(button));
}

bool Input::GetButtonDown(int controller, ControllerButton button) const {
  if (controller < 0 || controller >= controllerCount()) return false;
  return controllers_[static_cast<std::size_t>(controller)].pressedThisFrame & (1u << static_cast<int>(button));
}

float Input::GetAxis(int controller, ControllerAxis axis) const {
  // Count equals the size of the axes array, so using it as an index would read past the end.
  if (controller < 0 || controller >= controllerCount() || axis == ControllerAxis::Count) return 0.f;
  return controllers_[static_cast<std::size_t>(controller)].axes[static_cast<std::size_t>(axis)];
}

// Skips ended entries, so a finger that lifts and lands again in one frame gets a second entry
// instead of reviving the first. The pointer is valid only until touches_ next changes size.
Input::TouchState* Input::FindLiveTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId && !t.endedThisFrame) return &t;
  return nullptr;
}

Input::ControllerState* Input::FindController(int id) {
  for (auto& c : controllers_)
    if (c.id == id) return &c;
  return nullptr;
}

void Input::InjectMouseMove(Vec2 screen) {
  mousePosition_ = screen;
  // The mouse has a touch entry only while its button is held; otherwise only mousePosition_
  // follows it.
  if (TouchState* t = FindLiveTouch(kMouseFinger)) t->position = screen;
}

void Input::InjectMouseButton(bool down, Vec2 screen) {
  mousePosition_ = screen;
  InjectTouch(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, screen);
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 screen) {
  TouchState* t = FindLiveTouch(fingerId);
  switch (phase) {
    case TouchPhase::Began:
      if (t) {  // a lost "up" (focus change): treat the new press as a move of the same finger
        t->position = screen;
        return;
      }
      // Position and frameStart start equal, so a new touch has no delta; beganThisFrame is true
      // by its default.
      touches_.push_back({fingerId, screen, screen});
      break;
    case TouchPhase::Moved:
      if (t) t->position = screen;
      break;
    case TouchPhase::Ended:
      if (t) {
        t->position = screen;
        t->endedThisFrame = true;
      }
      break;
    case TouchPhase::Stationary:
      break;
  }
}

void Input::InjectKey(int scancode, bool down) {
  if (scancode < 0 || scancode >= kScancodeCount) return;
  auto& k = keys_[static_cast<std::size_t>(scancode)];
  // Only a real change of the held state raises a transition, so repeated downs or ups do nothing.
  const bool held = k & kHeld;
  if (down && !held) k = static_cast<std::uint8_t>((k | kHeld | kDown));
  if (!down && held) k = static_cast<std::uint8_t>(((k & ~kHeld) | kUp));
}

void Input::InjectControllerAdded(int id) {
  if (!FindController(id)) controllers_.push_back({id});
}

void Input::InjectControllerRemoved(int id) {
  std::erase_if(controllers_, [id](const ControllerState& c) { return c.id == id; });
}

void Input::InjectControllerButton(int id, ControllerButton button, bool down) {
  ControllerState* c = FindController(id);
  if (!c || button == ControllerButton::Count) return;
  const std::uint32_t bit = 1u << static_cast<int>(button);
  if (down) {
    // Tested before the bit is set below, so a repeated down is not a second press. A release
    // leaves pressedThisFrame alone, which keeps a quick tap visible to GetButtonDown.
    if (!(c->buttons & bit)) c->pressedThisFrame |= bit;
    c->buttons |= bit;
  } else {
    c->buttons &= ~bit;
  }
}

void Input::InjectControllerAxis(int id, ControllerAxis axis, float value) {
  ControllerState* c = FindController(id);
  if (!c || axis == ControllerAxis::Count) return;
  c->axes[static_cast<std::size_t>(axis)] = math::Clamp(value, -1.f, 1.f);
}

void Input::ReleaseAll() {
  for (auto& t : touches_) t.endedThisFrame = true;
  // InjectKey raises kUp only for keys that were held, so the others report no release.
  for (int code = 0; code < kScancodeCount; ++code) InjectKey(code, false);
  // Controllers send nothing while the window is in the background, so a held stick would stay
  // deflected until it moves again.
  for (auto& c : controllers_) {
    c.buttons = 0;
    c.axes.fill(0.f);
  }
}

void Input::InjectFocus(bool focused) {
  // Without this check a repeated loss would raise focusLost_ again. Losing and regaining focus
  // within one frame leaves both flags set.
  if (focused == focused_) return;
  focused_ = focused;
  if (focused) {
    focusGained_ = true;
  } else {
    focusLost_ = true;
    ReleaseAll();
  }
}

}  // namespace hurtle
