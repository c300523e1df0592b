/*
 * Keeps the stored value and the graphic's enabled state in step; SetIsOn, which clicks also use,
 * notifies only on a real change and after the graphic is updated.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace hurtle {

void Toggle::OnCreate() {
  Selectable::OnCreate();
  ShowGraphic();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  valueChanged.Invoke(isOn_);
  onValueChanged.Invoke();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace hurtle
