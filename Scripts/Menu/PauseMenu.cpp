/*
 * Handles the pause window's sound switch, quit and close buttons. The pause button is brought
 * back in OnDisable rather than in OnCloseButton, so it returns however the window gets disabled,
 * while only the close button resets the time scale.
 */
#include "Scripts/Menu/PauseMenu.h"

#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/MenuLinks.h"
#include "Scripts/ProgressKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Toggle.h"

using namespace hurtle;

void PauseMenu::OnSoundToggle() {
  Toggle* toggle = soundToggle.get();
  if (!toggle) return;
  const bool on = toggle->isOn();
  // The stored value is inverted against its key's name: 0 means sound on, 1 means off. Code
  // reading the key has to keep to that.
  SettingsStore::Current().SetInt(ProgressKeys::AllSoundEnabled, on ? 0 : 1);
  AudioListener::SetVolume(on ? 1.f : 0.f);
}

void PauseMenu::OnQuitButton() {
  Log::Info("the player quit from the pause window");
  Services::Quit().Request();
}

void PauseMenu::OnCloseButton() {
  object().SetActive(false);
  time().SetTimeScale(1);
}

void PauseMenu::OnDisable() { MenuLinks::ShowPauseButton(MenuLinks::Manager(_gameManager)); }

void PauseMenu::Register(TypeRegistry& r) {
  r.Register<PauseMenu>("PauseMenu")
      .Field("_gameManager", &PauseMenu::_gameManager)
      .Field("soundToggle", &PauseMenu::soundToggle)
      .Operation("OnCloseButton", &PauseMenu::OnCloseButton)
      .Operation("OnQuitButton", &PauseMenu::OnQuitButton)
      .Operation("OnSoundToggle", &PauseMenu::OnSoundToggle);
}
