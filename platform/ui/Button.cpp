/*
 * Forwards pointer events to the button's callbacks, gated by the pressed state that Selectable
 * keeps.
 */
#include "platform/ui/Button.h"

namespace hurtle {

void Button::Press() {
  if (!IsInteractable()) return;
  clicked.Invoke();
  onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (isPressed()) onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
  // Read before the base call, so a press that this call ends is still reported.
  const bool was = isPressed();
  Selectable::OnPointerUp(e);
  if (was) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace hurtle
