#pragma once
/// On the joystick canvas: reads the first finger (the mouse on a desktop) every frame, moves the
/// knob and reports a steering vector. With no finger down, a controller's left stick stands for a
/// finger that far out on the knob's circle. The centre, the touch and both radii are measured in screen
/// pixels; the designer radii are given in the canvas's reference pixels and scaled with it, so the
/// knob keeps to the drawn base on every screen size.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace hurtle {
class TypeRegistry;
}

class JoystickCanvas : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::SceneObject> _joystick;  // the base; its position is the centre
  hurtle::Ref<hurtle::SceneObject> _handle;    // the knob, a child of the base
  float _moveRadius = 120;
  float _maximumResponseRadius = 360;

  /// The last reported steering vector: a unit direction times the squared relative deflection.
  hurtle::Vec2 direction{};
  hurtle::Touch _touch;
  hurtle::Vec2 _inputPosition{};
  hurtle::Vec2 _realDirection{};
  /// Game seconds since the canvas was shown; touches count only after 0.2 s.
  float _timerBeforeStart = 0;
  static constexpr float kGraceTime = 0.2f;

  /// Every frame while the canvas is active: (direction, true) while a finger is in range,
  /// ((0, 0), false) otherwise.
  hurtle::Callback<hurtle::Vec2, bool> OnJoystickMove;

  /// Screen pixels per designer unit: the scale of the canvas the joystick is drawn on.
  float ScreenScale() const;

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override { _timerBeforeStart = 0; }
  void OnFrame() override;

 private:
  void ClearJoystick();
};
