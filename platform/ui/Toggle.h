#pragma once
/// An on/off switch: a click flips it. Its graphic (a check mark) is shown while it is on.
/// A change calls the code callback valueChanged(isOn), then the designer event onValueChanged.
#include "platform/core/Callback.h"
#include "platform/data/DesignerEvent.h"
#include "platform/ui/Selectable.h"

namespace hurtle {

class Toggle : public Selectable {
 public:
  // Designer fields.
  Ref<Graphic> graphic;
  DesignerEvent onValueChanged;
  Callback<bool> valueChanged;

  bool isOn() const { return isOn_; }
  /// Notifies only when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnCreate() override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace hurtle
