#pragma once
/// The pause window with the sound switch (the settings below it are SettingsPanel's). The top bar
/// opens it and stops time, as does the window going to the background (FocusPause); closing it
/// lets time run again, and the top bar's pause button comes back whenever the window goes away.
#include "platform/core/Component.h"

namespace hurtle {
class Toggle;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class PauseMenu : public hurtle::Component {
 public:
  /// Unset: GameManager::instance.
  hurtle::Ref<GameManager> _gameManager;
  /// On = sound on. The game manager switches it on at every start.
  hurtle::Ref<hurtle::Toggle> soundToggle;

  /// Bound to the close button: hides the window and sets the time scale back to 1.
  void OnCloseButton();
  /// Bound to the Quit button: ends the game as closing its window does.
  void OnQuitButton();
  /// Bound to the toggle: stores "All_sound_enabled" (0 on, 1 off) and sets the global volume.
  void OnSoundToggle();

  static void Register(hurtle::TypeRegistry& r);
  void OnDisable() override;
};
