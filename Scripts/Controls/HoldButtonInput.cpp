/*
 * Merges pointer events and polled keys into one held state and invokes the callback when that
 * combined state flips, not at each single event.
 */
#include "Scripts/Controls/HoldButtonInput.h"

#include "Scripts/Controls/ControllerInput.h"
#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Button.h"

using namespace hurtle;

void HoldButtonInput::Enable(Component& owner, Callback<bool>& pressed) {
  pressed_ = &pressed;
  if (Button* b = owner.GetComponent<Button>()) {
    button_ = b;
    down_ = b->onPointerDown.Add([this] { Set(true, keyHeld_); });
    up_ = b->onPointerUp.Add([this] { Set(false, keyHeld_); });
  }
}

void HoldButtonInput::Disable() {
  // The release goes out while pressed_ is still set; clearing the pointer first would leave
  // listeners with a button that stays down.
  Set(false, false);
  if (Button* b = button_.get()) {
    b->onPointerDown.Remove(down_);
    b->onPointerUp.Remove(up_);
  }
  button_.reset();
  pressed_ = nullptr;
}

void HoldButtonInput::Poll(const Component& owner, const std::vector<std::string>& keys) {
  const Input* input = owner.scene().GetService<Input>();
  if (!input) return;
  bool key = false;
  // While a full-screen advertisement covers the game, keys drive nothing below it (like fingers).
  const EventSystem* events = owner.scene().GetService<EventSystem>();
  if (!events || !events->inputBlocked())
    for (const std::string& k : keys) key = key || input->GetKey(k) || ControllerInput::ArrowHeld(*input, k);
  // Also runs with key false when the interface is blocked, so a key held at that moment is let
  // go.
  Set(pointerHeld_, key);
}

void HoldButtonInput::Set(bool pointer, bool key) {
  const bool before = held();
  pointerHeld_ = pointer;
  keyHeld_ = key;
  // Finger down, then key down: held() was true already, so nothing is sent; false follows when
  // both are up.
  if (held() != before && pressed_) pressed_->Invoke(held());
}
