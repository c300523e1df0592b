#pragma once
/// A button. A click (pointer down and up over it) calls the designer event onClick and the code
/// callback clicked. Hold buttons use onPointerDown and onPointerUp. Nothing fires while it is not
/// interactable; a release still ends a press that began while it was.
#include "platform/core/Callback.h"
#include "platform/data/DesignerEvent.h"
#include "platform/ui/Selectable.h"

namespace hurtle {

class Button : public Selectable {
 public:
  // Designer field.
  DesignerEvent onClick;
  /// Code listeners of a click, called before onClick.
  Callback<> clicked;
  Callback<> onPointerDown;
  Callback<> onPointerUp;

  /// What a click does, for the driver and for code: clicked, then onClick. Ignored when not interactable.
  void Press();

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace hurtle
