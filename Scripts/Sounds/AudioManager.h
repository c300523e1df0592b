#pragma once
/// Plays every sound of the game by name. Each sound has one audio source, so a sound never plays
/// twice at once: playing it again restarts it. Unknown names are ignored. The main theme is heard
/// with the player's music volume and every other sound with the effects volume (Preferences),
/// on top of each sound's own volume.
#include <string>
#include <vector>

#include "Scripts/Sounds/Sound.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class AudioManager : public hurtle::Component {
 public:
  std::vector<Sound> sounds;
  static inline const std::string MainTheme = "electro_rock";

  void Play(const std::string& soundName);
  void Play(const std::string& soundName, float pitch);
  void Play(const std::string& soundName, float pitch, float volumePercent);
  void PlayPitchVolume(const std::string& soundName, float pitch, float volume);
  void PlaySingle(const std::string& soundName);
  void PlaySingle(const std::string& soundName, float pitch);
  void PlaySingle(const std::string& soundName, float pitch, float volumePercent);
  void ChangePitch(const std::string& soundName, float pitch);
  void ChangeVolume(const std::string& soundName, float volume);
  void SetLoop(const std::string& soundName, bool loop);
  void Stop(const std::string& soundName);
  bool CheckIsPlaying(const std::string& soundName) const;
  void FadeIn(const std::string& soundName, float fadeTime);
  void FadeOut(const std::string& soundName, float fadeTime);
  void StopAll();
  void StopAllExcept(const std::string& soundName);
  void StopAllExceptMainTheme() { StopAllExcept(MainTheme); }
  void PlayMainTheme() { Play(MainTheme); }

  /// Gives every source the player's music or effects volume (done at creation and on each change).
  void ApplyPlayerVolumes();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnDestroy() override;

 private:
  const Sound* Find(const std::string& name) const;
  hurtle::AudioSource* SourceOf(const std::string& name) const;
  hurtle::CallbackId _preferencesListener = 0;
  hurtle::Routine SmoothLerp(hurtle::Ref<hurtle::AudioSource> source, float startValue, float endValue, float duration);
};
