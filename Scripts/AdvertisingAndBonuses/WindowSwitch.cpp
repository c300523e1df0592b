/*
 * Switches the referenced window object on or off through two operations registered by name, and
 * does nothing while the reference is empty.
 */
#include "Scripts/AdvertisingAndBonuses/WindowSwitch.h"

#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void WindowSwitch::Show() {
  if (hurtle::SceneObject* w = _window.get()) w->SetActive(true);
}

void WindowSwitch::Hide() {
  if (hurtle::SceneObject* w = _window.get()) w->SetActive(false);
}

void WindowSwitch::Register(TypeRegistry& r) {
  r.Register<WindowSwitch>("WindowSwitch")
      .Field("_window", &WindowSwitch::_window)
      .Operation("Show", &WindowSwitch::Show)
      .Operation("Hide", &WindowSwitch::Hide);
}
