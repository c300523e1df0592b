#pragma once
/// How a game controller plays the on-screen controls: the south button (A) or the right trigger
/// holds the fire button, the d-pad or the left stick holds the vehicle buttons as the arrow keys
/// do, and the left stick steers the joystick as a finger on it would. Every connected controller
/// counts; none connected reads as nothing held.
#include <string_view>

#include "platform/core/Math.h"

namespace hurtle {
class Input;
}

class ControllerInput {
 public:
  /// A trigger holds the fire button from this far down (0..1).
  static constexpr float kTriggerHold = 0.5f;
  /// A stick counts as an arrow from this far along that arrow's axis.
  static constexpr float kStickArrow = 0.5f;
  /// Stick deflections shorter than this are read as none (worn sticks never rest at 0).
  static constexpr float kStickDeadZone = 0.15f;

  /// Some controller holds the fire button: A, or the right trigger past kTriggerHold.
  static bool FireHeld(const hurtle::Input& input);
  /// Some controller holds the arrow named by `key` ("Right", "Left", "Up", "Down") on its d-pad
  /// or left stick. Other key names are not arrows: false.
  static bool ArrowHeld(const hurtle::Input& input, std::string_view key);
  /// The first controller's left stick outside the dead zone, y up, its length rescaled so the
  /// edge of the dead zone is 0 and full deflection 1; (0, 0) when no stick is deflected.
  static hurtle::Vec2 Stick(const hurtle::Input& input);
  /// Some controller pressed A or Y during this frame (the statistic window's "Again").
  static bool AgainPressed(const hurtle::Input& input);
};
