/*
 * Shows five stored preferences in labels and toggles and writes the player's changes back through
 * Preferences, keeping no values of its own. Refresh does all the drawing: on enabling, after a
 * volume step, and when Preferences reports a change while the panel is enabled. The listener
 * added in OnEnable captures this panel, so OnDisable has to remove it.
 */
#include "Scripts/Menu/SettingsPanel.h"

#include <fmt/format.h>

#include "Scripts/Menu/Preferences.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

using namespace hurtle;

namespace {

void ShowPercent(const Ref<TextLabel>& label, int percent) {
  if (TextLabel* l = label.get()) l->SetText(fmt::format("{}%", percent));
}

// Sets the toggle without its notification; otherwise drawing a stored value would run the handler
// that stores it again.
void ShowSwitch(const Ref<Toggle>& toggle, bool on) {
  if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(on);
}

}  // namespace

void SettingsPanel::OnEnable() {
  Refresh();
  _listener = Preferences::OnChanged.Add([this] { Refresh(); });
}

void SettingsPanel::OnDisable() { Preferences::OnChanged.Remove(_listener); }

void SettingsPanel::Refresh() {
  ShowPercent(musicValue, Preferences::musicPercent());
  ShowPercent(effectsValue, Preferences::effectsPercent());
  ShowSwitch(fullscreenToggle, Preferences::fullscreen());
  ShowSwitch(backgroundPauseToggle, Preferences::pauseInBackground());
  ShowSwitch(shakeToggle, Preferences::screenShake());
}

// The sum is passed on without a range check here, and the Refresh afterwards shows the value that
// Preferences really holds.
void SettingsPanel::OnMusicStep(int steps) {
  Preferences::SetMusicPercent(Preferences::musicPercent() + steps * Preferences::kVolumeStep);
  Refresh();
}

void SettingsPanel::OnEffectsStep(int steps) {
  Preferences::SetEffectsPercent(Preferences::effectsPercent() + steps * Preferences::kVolumeStep);
  Refresh();
}

// Stores the state the toggle has now, so the toggle must have flipped before this operation runs.
void SettingsPanel::OnFullscreenToggle() {
  if (Toggle* t = fullscreenToggle.get()) Preferences::SetFullscreen(t->isOn());
}

void SettingsPanel::OnBackgroundPauseToggle() {
  if (Toggle* t = backgroundPauseToggle.get()) Preferences::SetPauseInBackground(t->isOn());
}

void SettingsPanel::OnShakeToggle() {
  if (Toggle* t = shakeToggle.get()) Preferences::SetScreenShake(t->isOn());
}

void SettingsPanel::Register(TypeRegistry& r) {
  r.Register<SettingsPanel>("SettingsPanel")
      .Field("musicValue", &SettingsPanel::musicValue)
      .Field("effectsValue", &SettingsPanel::effectsValue)
      .Field("fullscreenToggle", &SettingsPanel::fullscreenToggle)
      .Field("backgroundPauseToggle", &SettingsPanel::backgroundPauseToggle)
      .Field("shakeToggle", &SettingsPanel::shakeToggle)
      .Operation("OnMusicStep", &SettingsPanel::OnMusicStep)
      .Operation("OnEffectsStep", &SettingsPanel::OnEffectsStep)
      .Operation("OnFullscreenToggle", &SettingsPanel::OnFullscreenToggle)
      .Operation("OnBackgroundPauseToggle", &SettingsPanel::OnBackgroundPauseToggle)
      .Operation("OnShakeToggle", &SettingsPanel::OnShakeToggle);
}
