/*
 * Compares each picture's own active flag with the toggle and switches only a picture that
 * disagrees, so a frame without a change sets nothing.
 */
#include "Scripts/Menu/SwitchLook.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Toggle.h"

using namespace hurtle;

void SwitchLook::Follow() {
  const Toggle* toggle = GetComponent<Toggle>();
  if (!toggle) return;
  const bool on = toggle->isOn();
  if (SceneObject* o = onLook.get(); o && o->activeSelf() != on) o->SetActive(on);
  // Equality means wrong here, since this picture's flag must be the toggle's opposite.
  if (SceneObject* o = offLook.get(); o && o->activeSelf() == on) o->SetActive(!on);
}

void SwitchLook::Register(TypeRegistry& r) {
  r.Register<SwitchLook>("SwitchLook").Field("onLook", &SwitchLook::onLook).Field("offLook", &SwitchLook::offLook);
}
