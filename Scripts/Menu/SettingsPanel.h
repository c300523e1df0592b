#pragma once
/// The settings in the pause window: music and effects volume in steps, fullscreen or windowed,
/// whether the game pauses while its window is in the background, and the screen shake. It shows the stored
/// preferences whenever it appears and while it is open (F11 flips the window mode under it).
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class Toggle;
class TypeRegistry;
}  // namespace hurtle

class SettingsPanel : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::TextLabel> musicValue;    ///< shows "80%"
  hurtle::Ref<hurtle::TextLabel> effectsValue;
  hurtle::Ref<hurtle::Toggle> fullscreenToggle;  ///< on = fullscreen
  hurtle::Ref<hurtle::Toggle> backgroundPauseToggle;  ///< on = pause while in the background
  hurtle::Ref<hurtle::Toggle> shakeToggle;            ///< on = hits and explosions shake the picture

  /// Bound to the −/+ buttons: `steps` (−1 or +1) volume steps of Preferences::kVolumeStep.
  void OnMusicStep(int steps);
  void OnEffectsStep(int steps);
  /// Bound to the toggles: store what the toggle shows.
  void OnFullscreenToggle();
  void OnBackgroundPauseToggle();
  void OnShakeToggle();

  /// Shows the stored values (without calling the toggles' handlers).
  void Refresh();

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::CallbackId _listener = 0;
};
