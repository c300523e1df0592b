#pragma once
/// Base of Button and Toggle: the interactable flag, the pressed state, and the colour tint of the
/// target graphic by state, the first that holds of: disabled, pressed, under the mouse
/// (highlighted), keyboard focus (selected), normal. A tint above 1 brightens a colour that is not
/// yet full (and makes a see-through one more opaque). The target graphic defaults to the Graphic
/// on the same object.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerHandler.h"

namespace hurtle {

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  // Designer fields.
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor{1.18f, 1.18f, 1.18f, 1.25f};
  Color selectedColor{1.1f, 1.1f, 1.1f, 1.15f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Escape and a controller's B press it while its window is the top one (Navigation).
  bool cancel = false;

  void SetInteractable(bool on);
  /// Interactable, enabled and active.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  /// A pointer went down on it and has not been released.
  bool isPressed() const { return pressed_; }
  /// The mouse is over it (EventSystem::hovered).
  bool isHovered() const;
  /// It has the keyboard focus (Navigation::focused).
  bool isFocused() const;

  void OnCreate() override;
  void OnFrame() override { ApplyTint(); }
  void OnDisable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

 protected:
  void ApplyTint();

 private:
  bool pressed_ = false;
};

}  // namespace hurtle
