#pragma once
/// The player's desktop preferences: music and effects volume, fullscreen, whether the game
/// pauses while its window is in the background, and the screen shake. They live in their own store in the config folder
/// (Paths::ConfigDir()), apart from the progress, so clearing one never touches the other. The
/// sound switch of the pause window is not among them: it stays in the progress store and mutes
/// everything above these volumes.
///
/// Every change is stored at once and announced through OnChanged (the audio manager, the settings
/// panel and the window follow it). Main thread only.
#include "platform/core/Callback.h"

namespace hurtle {
class SettingsStore;
}

class Preferences {
 public:
  static constexpr const char* kMusicVolume = "MusicVolume";            ///< int percent, default 100
  static constexpr const char* kEffectsVolume = "EffectsVolume";        ///< int percent, default 100
  static constexpr const char* kFullscreen = "Fullscreen";              ///< int 1 fullscreen, default 0
  static constexpr const char* kPauseInBackground = "PauseInBackground";  ///< int 1 on, default 1
  static constexpr const char* kScreenShake = "ScreenShake";            ///< int 1 on, default 1
  /// The −/+ buttons move a volume by this many percent.
  static constexpr int kVolumeStep = 10;

  /// The store the preferences are read from and written to; not owned. Null: a store in memory
  /// that lives until the next call (tests, tools).
  static void SetStore(hurtle::SettingsStore* store);

  /// 0..100; stored values outside that range read clamped.
  static int musicPercent();
  static int effectsPercent();
  static void SetMusicPercent(int percent);
  static void SetEffectsPercent(int percent);
  /// The volumes as gains, 0..1.
  static float musicVolume() { return static_cast<float>(musicPercent()) / 100.f; }
  static float effectsVolume() { return static_cast<float>(effectsPercent()) / 100.f; }

  static bool fullscreen();
  static void SetFullscreen(bool on);
  static bool pauseInBackground();
  static void SetPauseInBackground(bool on);
  /// Strong hits and explosions shake the picture.
  static bool screenShake();
  static void SetScreenShake(bool on);

  /// After every change of a value (not when it is set to what it was).
  static hurtle::Callback<> OnChanged;
};
