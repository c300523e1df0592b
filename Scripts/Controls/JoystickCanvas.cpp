/*
 * Turns a finger or a controller stick into a steering vector once per frame. OnFrame picks the
 * input position, limits it to the knob's circle, moves the knob and reports; each early exit goes
 * through ClearJoystick, so listeners get a zero vector instead of a stale one.
 */
#include "Scripts/Controls/JoystickCanvas.h"

#include "Scripts/Controls/ControllerInput.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Canvas.h"

using namespace hurtle;

float JoystickCanvas::ScreenScale() const {
  const Canvas* canvas = object().GetComponentInParent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.f;
}

void JoystickCanvas::OnFrame() {
  _timerBeforeStart += time().deltaTime();
  const Input* input = scene().GetService<Input>();
  SceneObject* base = _joystick.get();
  const float scale = ScreenScale();
  const float response = _maximumResponseRadius * scale, move = _moveRadius * scale;
  const Vec2 stick = input ? ControllerInput::Stick(*input) : Vec2{};
  const bool touched = input && input->touchCount() > 0;
  // A touch takes precedence, and a stick at rest without a touch counts as no input.
  if (!input || !base || (!touched && stick == Vec2{}) || !(_timerBeforeStart > kGraceTime)) {
    ClearJoystick();
    return;
  }
  const Vec2 centre = base->transform().position().xy();
  if (touched) {
    _touch = input->GetTouch(0);  // only the first finger steers
    _inputPosition = _touch.position;
  } else {
    // A controller's stick stands for a finger that far out on the knob's circle.
    _inputPosition = centre + stick * move;
  }
  Vec2 d = _inputPosition - centre;
  // Squared lengths spare a square root; a finger exactly on the response radius is already out of
  // range.
  if (!(d.SqrLength() < response * response)) {
    ClearJoystick();
    return;
  }
  if (d.SqrLength() > move * move) d = d.Normalized() * move;
  if (SceneObject* knob = _handle.get()) knob->transform().SetPosition(Vec3(centre + d, 0));
  _realDirection = d;
  const float m = _realDirection.Length();
  // Squaring softens small movements: at scale 1 with radius 120, a finger 60 away gives 3600 /
  // 14400 = 0.25, and one 300 away is first cut to 120 and gives 1.
  const float strength = move > 0 ? (m * m) / (move * move) : 0.f;
  const Vec2 unit = m > 0.00001f ? _realDirection / m : Vec2{};
  direction = unit * strength;
  OnJoystickMove.Invoke(direction, true);
}

void JoystickCanvas::ClearJoystick() {
  if (SceneObject* knob = _handle.get()) knob->transform().SetLocalPosition({0, 0, 0});
  direction = {0, 0};
  OnJoystickMove.Invoke({0, 0}, false);
}

void JoystickCanvas::Register(TypeRegistry& r) {
  r.Register<JoystickCanvas>("JoystickCanvas")
      .Field("_joystick", &JoystickCanvas::_joystick)
      .Field("_handle", &JoystickCanvas::_handle)
      .Field("_moveRadius", &JoystickCanvas::_moveRadius)
      .Field("_maximumResponseRadius", &JoystickCanvas::_maximumResponseRadius);
}
