#include "Scripts/Controls/DeviceHint.h"

#include "Scripts/Controls/FireButton.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

void DeviceHint::OnFrame() {
  TextLabel* label = GetComponent<TextLabel>();
  if (!label) return;
  const Input* input = scene().GetService<Input>();
  const std::string& text = TextFor(input && input->controllerCount() > 0);
  if (!text.empty() && label->text != text) label->SetText(text);
  const bool pushed = hideOncePushed && _launched;
  if (label->enabled() == pushed) label->SetEnabled(!pushed);
}

void DeviceHint::OnEnable() {
  // Every way of starting a push (the fire button, a vehicle's first press, a self-launch) reports
  // it here, and the restart reports the end. Shown again, the hint waits for the next push.
  _launched = false;
  _launchListener = FireButton::OnFireButtonChange.Add([this](bool launched, float) { _launched = launched; });
  OnFrame();
}

void DeviceHint::OnDisable() {
  FireButton::OnFireButtonChange.Remove(_launchListener);
  _launchListener = -1;
}

void DeviceHint::Register(TypeRegistry& r) {
  r.Register<DeviceHint>("DeviceHint")
      .Field("keyboardText", &DeviceHint::keyboardText)
      .Field("controllerText", &DeviceHint::controllerText)
      .Field("hideOncePushed", &DeviceHint::hideOncePushed);
}
