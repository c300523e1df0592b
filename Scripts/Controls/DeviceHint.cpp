#include "Scripts/Controls/DeviceHint.h"

#include "Scripts/GameManager.h"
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
  const bool pushed = hideOncePushed && GameManager::instance && GameManager::instance->_isPushed;
  if (label->enabled() == pushed) label->SetEnabled(!pushed);
}

void DeviceHint::Register(TypeRegistry& r) {
  r.Register<DeviceHint>("DeviceHint")
      .Field("keyboardText", &DeviceHint::keyboardText)
      .Field("controllerText", &DeviceHint::controllerText)
      .Field("hideOncePushed", &DeviceHint::hideOncePushed);
}
