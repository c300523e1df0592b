/*
 * Drains SDL's event queue once per Pump call and translates each event into an Inject* call on
 * Input. Positions first pass through a PixelMapping, built afresh for the event's window, which
 * scales them to output pixels and flips y. Controllers are opened when SDL announces them, and
 * from then on they are known by joystick instance id. After the queue is empty the current output
 * size is handed to Input as well.
 */
#include "platform/input/SdlEventPump.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace hurtle {

namespace {

// sx and sy are output pixels per window point. outW stays 0 when no window was found, which Pump
// uses as its test for a usable size.
struct PixelMapping {
  float sx = 1, sy = 1;
  int outW = 0, outH = 0, winW = 0, winH = 0;
};

// Drawing pixels of the window: the renderer's output size, which differs from the window size in
// points on high-DPI screens.
PixelMapping MappingFor(Uint32 windowId) {
  PixelMapping m;
  // Id 0 means no particular window: the one under the mouse is taken, then the one with keyboard
  // focus.
  SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : SDL_GetMouseFocus();
  if (!w) w = SDL_GetKeyboardFocus();
  if (!w) return m;
  SDL_GetWindowSize(w, &m.winW, &m.winH);
  // Without a renderer the output counts as the window size, which leaves the scale at 1.
  m.outW = m.winW;
  m.outH = m.winH;
  if (SDL_Renderer* r = SDL_GetRenderer(w)) SDL_GetRendererOutputSize(r, &m.outW, &m.outH);
  // A window of zero size keeps the scale of 1 instead of dividing by zero.
  if (m.winW > 0 && m.winH > 0) {
    m.sx = static_cast<float>(m.outW) / static_cast<float>(m.winW);
    m.sy = static_cast<float>(m.outH) / static_cast<float>(m.winH);
  }
  return m;
}

// With an 800 × 600 window and 1600 × 1200 output, the point (100, 50) becomes (200, 1200 - 100) =
// (200, 1100).
Vec2 FromWindowPoint(const PixelMapping& m, int x, int y) {
  return {static_cast<float>(x) * m.sx, static_cast<float>(m.outH) - static_cast<float>(y) * m.sy};
}

// SDL reports fingers as 0..1 from the top-left corner, so y = 0 maps to outH, the top edge.
Vec2 FromNormalized(const PixelMapping& m, float x, float y) {
  return {x * static_cast<float>(m.outW), static_cast<float>(m.outH) * (1.f - y)};
}

}  // namespace

SdlEventPump::SdlEventPump(Input& input) : input_(input) {
  // Stops SDL from making touch events out of mouse input, which would count a click twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning("game controllers unavailable: {}", SDL_GetError());
}

// Controllers opened by Pump are closed with the subsystem.
SdlEventPump::~SdlEventPump() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

bool SdlEventPump::Pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop goes on, so events queued behind the quit still reach Input.
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.InjectFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.InjectFocus(true);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input_.InjectMouseMove(FromWindowPoint(MappingFor(e.motion.windowID), e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // A flipped wheel reports the opposite sign; negating it keeps positive as away from the
        // player.
        input_.InjectWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input_.InjectMouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                                 FromWindowPoint(MappingFor(e.button.windowID), e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        // Finger ids are unique per touch device only; fold the device in so two devices never clash.
        const int finger = static_cast<int>((e.tfinger.fingerId & 0xFFFF) | ((e.tfinger.touchId & 0x7F) << 16));
        // The masks keep the id non-negative, so it cannot equal kMouseFinger (-1). Finger 3 on
        // device 2 gives 3 | 2 << 16 = 131075.
        input_.InjectTouch(finger, phase, FromNormalized(MappingFor(e.tfinger.windowID), e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // After ReleaseAll the key no longer counts as held, so a repeat let through here would
        // look like a new press.
        if (e.key.repeat) break;
        input_.InjectKey(static_cast<int>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          // For this event `which` is a device index; the later controller events carry the
          // instance id, so that is the id registered.
          input_.InjectControllerAdded(static_cast<int>(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))));
          Log::Info("game controller connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
        input_.InjectControllerRemoved(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        // SDL knows more buttons than ControllerButton names; those are dropped.
        if (e.cbutton.button < static_cast<Uint8>(ControllerButton::Count))
          input_.InjectControllerButton(e.cbutton.which, static_cast<ControllerButton>(e.cbutton.button),
                                        e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        // Dividing -32768 by 32767 falls just below -1; InjectControllerAxis clamps it.
        if (e.caxis.axis < static_cast<Uint8>(ControllerAxis::Count))
          input_.InjectControllerAxis(e.caxis.which, static_cast<ControllerAxis>(e.caxis.axis),
                                      static_cast<float>(e.caxis.value) / 32767.f);
        break;
      default:
        break;
    }
  }
  const PixelMapping m = MappingFor(0);
  // Done on every call, so a resize needs no event of its own. With no window found, Input keeps
  // its previous size.
  if (m.outW > 0) input_.SetScreenSize(m.outW, m.outH);
  return !quit_;
}

}  // namespace hurtle
