/*
 * Polls the restart keys and the controller each frame and forwards a press to the statistic
 * window's OnCloseButton. It does so only while that window is active and enabled, time is running
 * and the event system does not block input.
 */
#include "Scripts/Menu/QuickRestart.h"

#include "Scripts/Controls/ControllerInput.h"
#include "Scripts/Menu/StatisticMenu.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Navigation.h"

using namespace hurtle;

void QuickRestart::OnFrame() {
  StatisticMenu* menu = _statisticMenu.get();
  const Input* input = scene().GetService<Input>();
  if (!menu || !input || !menu->isActiveAndEnabled() || time().timeScale() == 0) return;
  if (const EventSystem* events = scene().GetService<EventSystem>(); events && events->inputBlocked()) return;
  // Once the player moved the focus with the arrows, A presses the focused button instead.
  const Navigation* nav = scene().GetService<Navigation>();
  bool pressed = !(nav && nav->focused()) && ControllerInput::AgainPressed(*input);
  // The keys are checked whatever has the focus, unlike the controller. Several keys pressed in
  // one frame still close the window once.
  for (const std::string& k : keys) pressed = pressed || input->GetKeyDown(k);
  if (pressed) menu->OnCloseButton();
}

void QuickRestart::Register(TypeRegistry& r) {
  r.Register<QuickRestart>("QuickRestart")
      .Field("_statisticMenu", &QuickRestart::_statisticMenu)
      .Field("keys", &QuickRestart::keys);
}
