/*
 * Reads the connected controllers through the input service and answers the questions the
 * on-screen controls ask. It keeps no state: each call polls the controllers in index order and
 * stops at the first that matches, so telling a new press from a held one is left to the caller,
 * except in AgainPressed.
 */
#include "Scripts/Controls/ControllerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

using namespace hurtle;

bool ControllerInput::FireHeld(const Input& input) {
  for (int c = 0; c < input.controllerCount(); ++c)
    if (input.GetButton(c, ControllerButton::A) || input.GetAxis(c, ControllerAxis::TriggerRight) >= kTriggerHold)
      return true;
  return false;
}

bool ControllerInput::ArrowHeld(const Input& input, std::string_view key) {
  struct Arrow {
    std::string_view key;
    ControllerButton pad;
    ControllerAxis axis;
    float sign;  // SDL's sticks have y down, like the screen
  };
  static constexpr Arrow kArrows[] = {
      {"Right", ControllerButton::DPadRight, ControllerAxis::LeftX, 1},
      {"Left", ControllerButton::DPadLeft, ControllerAxis::LeftX, -1},
      {"Up", ControllerButton::DPadUp, ControllerAxis::LeftY, -1},
      {"Down", ControllerButton::DPadDown, ControllerAxis::LeftY, 1},
  };
  for (const Arrow& a : kArrows) {
    if (a.key != key) continue;
    // The sign turns each direction into a positive push: a LeftY of -0.7 times Up's -1 gives 0.7,
    // which passes the 0.5 threshold.
    for (int c = 0; c < input.controllerCount(); ++c)
      if (input.GetButton(c, a.pad) || input.GetAxis(c, a.axis) * a.sign >= kStickArrow) return true;
  }
  return false;
}

Vec2 ControllerInput::Stick(const Input& input) {
  for (int c = 0; c < input.controllerCount(); ++c) {
    const Vec2 raw{input.GetAxis(c, ControllerAxis::LeftX), -input.GetAxis(c, ControllerAxis::LeftY)};
    const float length = raw.Length();
    if (length <= kStickDeadZone) continue;
    // Rescaling avoids a jump at the dead zone's edge. A stick at (0.3, 0.4) has length 0.5, which
    // becomes 0.35 / 0.85 = 0.41 in the same direction. The cap keeps corners, where the raw
    // length can exceed 1, at full deflection.
    const float scaled = std::min(1.f, (length - kStickDeadZone) / (1.f - kStickDeadZone));
    return raw / length * scaled;
  }
  return {};
}

bool ControllerInput::AgainPressed(const Input& input) {
  for (int c = 0; c < input.controllerCount(); ++c)
    if (input.GetButtonDown(c, ControllerButton::A) || input.GetButtonDown(c, ControllerButton::Y)) return true;
  return false;
}
