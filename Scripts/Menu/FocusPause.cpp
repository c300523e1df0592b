#include "Scripts/Menu/FocusPause.h"

#include "Scripts/Controls/TopControls.h"
#include "Scripts/Menu/PauseMenu.h"
#include "Scripts/Menu/Preferences.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

using namespace hurtle;

void FocusPause::OnFrame() {
  const Input* input = scene().GetService<Input>();
  PauseMenu* menu = _pauseMenu.get();
  if (!input || !menu) return;
  if (input->focusLost() && Preferences::pauseInBackground()) Pause();
  if (input->focusGained()) {
    if (_pausedByFocus && menu->object().activeSelf()) menu->OnCloseButton();
    _pausedByFocus = false;
  }
  // Closed by other means while in the background (the driver, a test): nothing to resume.
  if (_pausedByFocus && !menu->object().activeSelf()) _pausedByFocus = false;
}

void FocusPause::Pause() {
  PauseMenu* menu = _pauseMenu.get();
  TopControls* top = _topControls.get();
  SceneObject* button = top ? top->pauseButton.get() : nullptr;
  if (menu->object().activeSelf()) return;  // the player paused already; it stays theirs
  if (!top || !top->isActiveAndEnabled() || !button || !button->activeInHierarchy()) return;
  if (time().timeScale() == 0) return;
  if (const EventSystem* events = scene().GetService<EventSystem>(); events && events->inputBlocked()) return;
  // What the pause button does, without reporting a pause the player did not ask for.
  menu->object().SetActive(true);
  button->SetActive(false);
  time().SetTimeScale(0);
  _pausedByFocus = true;
  Log::Info("the window went to the background: the game is paused");
}

void FocusPause::Register(TypeRegistry& r) {
  r.Register<FocusPause>("FocusPause")
      .Field("_topControls", &FocusPause::_topControls)
      .Field("_pauseMenu", &FocusPause::_pauseMenu);
}
