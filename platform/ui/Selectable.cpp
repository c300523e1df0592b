/*
 * Tracks whether a control is pressed and colours its target graphic to match its state. Pointer
 * events and SetInteractable update the tint at once. Hover and focus live in EventSystem and
 * Navigation and send no notice here, so OnFrame applies the tint again to pick them up.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Navigation.h"

namespace hurtle {

void Selectable::OnCreate() {
  if (!targetGraphic.wasSet()) targetGraphic = object().GetComponent<Graphic>();
  ApplyTint();
}

void Selectable::SetInteractable(bool on) {
  interactable = on;
  // Otherwise a control switched off while held would look pressed when switched on again.
  if (!on) pressed_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  // White leaves the graphic's own colour unchanged, so no state tint lingers while disabled.
  if (Graphic* g = targetGraphic.get()) g->SetTint(Color::White());
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  ApplyTint();
}

bool Selectable::isHovered() const {
  const EventSystem* events = scene().GetService<EventSystem>();
  return events && events->hovered() == &object();
}

bool Selectable::isFocused() const {
  const Navigation* nav = scene().GetService<Navigation>();
  return nav && nav->focused() == this;
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  g->SetTint(!interactable ? disabledColor
             : pressed_    ? pressedColor
             : isHovered() ? highlightedColor
             : isFocused() ? selectedColor
                           : normalColor);
}

}  // namespace hurtle
