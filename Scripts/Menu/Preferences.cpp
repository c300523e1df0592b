/*
 * Reads and writes the preferences through one current store, either the one given to SetStore or
 * a private one in memory made on demand. Setters share a helper that stores first and announces
 * afterwards, so listeners already read the new value.
 */
#include "Scripts/Menu/Preferences.h"

#include <algorithm>
#include <memory>

#include "platform/store/SettingsStore.h"

using namespace hurtle;

hurtle::Callback<> Preferences::OnChanged;

namespace {

SettingsStore* g_store = nullptr;
std::unique_ptr<SettingsStore> g_memory;

SettingsStore& Store() {
  if (g_store) return *g_store;
  if (!g_memory) g_memory = SettingsStore::OpenInMemory();
  return *g_memory;
}

int ClampPercent(int percent) { return std::clamp(percent, 0, 100); }

// A missing key counts as its default: setting the music to 100 on an empty store writes and
// announces nothing. The raw stored value is compared, so a stored 130, which reads as 100, is
// still rewritten when 100 is set.
void SetInt(const char* key, int value, int defaultValue) {
  SettingsStore& store = Store();
  if (store.GetInt(key, defaultValue) == value) return;
  store.SetInt(key, value);
  Preferences::OnChanged.Invoke();
}

}  // namespace

// Drops the values held in memory and does not invoke OnChanged.
void Preferences::SetStore(SettingsStore* store) {
  g_store = store;
  g_memory.reset();
}

int Preferences::musicPercent() { return ClampPercent(Store().GetInt(kMusicVolume, 100)); }
int Preferences::effectsPercent() { return ClampPercent(Store().GetInt(kEffectsVolume, 100)); }
void Preferences::SetMusicPercent(int percent) { SetInt(kMusicVolume, ClampPercent(percent), 100); }
void Preferences::SetEffectsPercent(int percent) { SetInt(kEffectsVolume, ClampPercent(percent), 100); }

bool Preferences::fullscreen() { return Store().GetInt(kFullscreen, 0) != 0; }
void Preferences::SetFullscreen(bool on) { SetInt(kFullscreen, on ? 1 : 0, 0); }
bool Preferences::pauseInBackground() { return Store().GetInt(kPauseInBackground, 1) != 0; }
void Preferences::SetPauseInBackground(bool on) { SetInt(kPauseInBackground, on ? 1 : 0, 1); }
bool Preferences::screenShake() { return Store().GetInt(kScreenShake, 1) != 0; }
void Preferences::SetScreenShake(bool on) { SetInt(kScreenShake, on ? 1 : 0, 1); }
