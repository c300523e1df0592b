#pragma once
/// One change fed into Input: what a replay file stores and plays back. Positions are screen
/// pixels with y up, as Input takes them; a Screen event sets the drawing size they refer to.
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "platform/core/Math.h"

namespace hurtle {
class Input;
}

struct InputEvent {
  enum class Kind {
    MouseMove, MouseButton, Touch, Key, ControllerAdded, ControllerRemoved, ControllerButton, ControllerAxis, Screen, Focus
  };
  Kind kind = Kind::MouseMove;
  hurtle::Vec2 position;  ///< MouseMove, MouseButton, Touch
  bool down = false;      ///< MouseButton, Key, ControllerButton; Focus: the window has the focus
  int id = 0;             ///< Touch: finger; Key: scancode; Controller*: controller id
  int code = 0;           ///< Touch: TouchPhase; ControllerButton: button; ControllerAxis: axis
  float value = 0;        ///< ControllerAxis, -1..1
  int width = 0, height = 0;  ///< Screen

  static InputEvent MouseMove(hurtle::Vec2 p);
  static InputEvent MouseButton(bool down, hurtle::Vec2 p);
  static InputEvent Key(int scancode, bool down);
  static InputEvent Screen(int width, int height);
  static InputEvent Focus(bool focused);

  /// Feeds the event into `input` (a Screen event sets its screen size).
  void ApplyTo(hurtle::Input& input) const;

  nlohmann::json ToJson() const;
  /// Reads and checks one event (every number in range); false with the reason in `error`.
  static bool FromJson(const nlohmann::json& j, InputEvent& out, std::string& error);

  bool operator==(const InputEvent&) const = default;
};
