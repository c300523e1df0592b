#pragma once
/// Pointer, touch, keyboard and game-controller state for one scene, read by game code each frame.
///
/// Screen positions are in drawing pixels (the renderer's output size, so high-DPI screens count
/// real pixels) with the origin at the bottom-left corner and y up, the same space the interface
/// canvases are laid out in. "Down" and "up" flags hold for exactly one frame: state fed in before
/// Scene::RunFrame is seen during that frame and the flags clear when the frame draws (OnDraw).
///
/// Every change arrives through the Inject* calls, from SdlEventPump in a windowed run or straight
/// from the automation driver and tests in a headless one, so both paths behave the same.
/// The mouse's left button acts as touch 0 (finger id kMouseFinger) while it is held.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace hurtle {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen, as game code sees it this frame.
struct Touch {
  int fingerId = 0;
  Vec2 position;       ///< screen pixels, y up
  Vec2 deltaPosition;  ///< movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
  /// Went down during this frame (also when it lifted again in the same frame: phase Ended).
  bool pressedThisFrame = false;
};

/// Buttons and axes of a game controller; the numbering follows SDL's game controller API.
enum class ControllerButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight, Count
};
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class Input : public SceneService {
 public:
  static constexpr int kMouseFinger = -1;
  static constexpr int kScancodeCount = 512;

  /// Clears this frame's transitions after the frame's reactions have seen them.
  void OnDraw(Scene&) override { EndFrame(); }
  /// The same by hand, for code that drives Input without a scene frame.
  void EndFrame();

  /// Size of the drawing surface in pixels (the renderer or the event pump keeps it current).
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  /// Screen pixels per reference pixel (reference screen 1920 × 1080).
  float referenceScale() const;
  Vec2 ScreenToReference(Vec2 screen) const { return screen / referenceScale(); }
  Vec2 ReferenceToScreen(Vec2 reference) const { return reference * referenceScale(); }

  // --- primary pointer: the first touch, or the mouse when nothing touches the screen ---
  /// Went down during this frame.
  bool pointerDown() const;
  /// Is held now.
  bool pointerHeld() const;
  /// Was released during this frame.
  bool pointerUp() const;
  /// Screen pixels, y up.
  Vec2 pointerPosition() const;
  /// The same in reference pixels.
  Vec2 pointerReferencePosition() const { return ScreenToReference(pointerPosition()); }
  Vec2 mousePosition() const { return mousePosition_; }

  // --- touches, oldest first; a finger that lifted this frame is still listed, as Ended ---
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// `index` in [0, touchCount()).
  Touch GetTouch(int index) const;

  // --- keyboard, by scancode (USB usage numbers, as SDL's SDL_Scancode) or by SDL key name ---
  bool GetKey(int scancode) const;
  bool GetKeyDown(int scancode) const;
  bool GetKeyUp(int scancode) const;
  bool GetKey(std::string_view name) const { return GetKey(ScancodeFromName(name)); }
  bool GetKeyDown(std::string_view name) const { return GetKeyDown(ScancodeFromName(name)); }
  bool GetKeyUp(std::string_view name) const { return GetKeyUp(ScancodeFromName(name)); }
  /// "Space", "Escape", "A", "F11" ...; -1 for an unknown name.
  static int ScancodeFromName(std::string_view name);

  // --- game controllers, in the order they were connected ---
  int controllerCount() const { return static_cast<int>(controllers_.size()); }
  /// A controller of this injection id is connected.
  bool HasController(int id) const;
  bool GetButton(int controller, ControllerButton button) const;
  bool GetButtonDown(int controller, ControllerButton button) const;
  /// -1..1 for sticks (y down, as SDL reports it), 0..1 for triggers; 0 for a missing controller.
  float GetAxis(int controller, ControllerAxis axis) const;

  // --- the window's keyboard focus (a headless run counts as focused) ---
  bool focused() const { return focused_; }
  /// The window lost (gained) the focus during this frame.
  bool focusLost() const { return focusLost_; }
  bool focusGained() const { return focusGained_; }
  /// Mouse wheel turned during this frame, in notches: positive away from the player.
  float wheel() const { return wheel_; }

  // --- feeding state in ---
  void InjectMouseMove(Vec2 screen);
  /// The left button; `screen` is where it happened.
  void InjectMouseButton(bool down, Vec2 screen);
  /// A finger went down, moved or lifted; other phases are ignored.
  void InjectTouch(int fingerId, TouchPhase phase, Vec2 screen);
  void InjectKey(int scancode, bool down);
  void InjectWheel(float notches) { wheel_ += notches; }
  /// `id` is any number that names the controller (SDL's joystick instance id in a windowed run).
  void InjectControllerAdded(int id);
  void InjectControllerRemoved(int id);
  void InjectControllerButton(int id, ControllerButton button, bool down);
  void InjectControllerAxis(int id, ControllerAxis axis, float value);
  /// Lifts every finger and key (the window lost focus).
  void ReleaseAll();
  /// The window gained or lost the keyboard focus; a repeat of the current state changes nothing.
  /// Losing it also lifts every finger, key and button (ReleaseAll).
  void InjectFocus(bool focused);

 private:
  struct TouchState {
    int fingerId;
    Vec2 position, frameStart;
    bool beganThisFrame = true;
    bool endedThisFrame = false;
  };
  struct ControllerState {
    int id;
    std::uint32_t buttons = 0, pressedThisFrame = 0;
    std::array<float, static_cast<int>(ControllerAxis::Count)> axes{};
  };
  TouchState* FindLiveTouch(int fingerId);
  ControllerState* FindController(int id);

  int screenWidth_ = 1920, screenHeight_ = 1080;
  Vec2 mousePosition_;
  float wheel_ = 0;
  std::vector<TouchState> touches_;
  std::array<std::uint8_t, kScancodeCount> keys_{};  // bit 0 held, bit 1 down this frame, bit 2 up this frame
  std::vector<ControllerState> controllers_;
  bool focused_ = true, focusLost_ = false, focusGained_ = false;
};

}  // namespace hurtle
