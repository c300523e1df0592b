/*
 * Turns sound names into calls on audio sources. OnCreate adds one source to this object per list
 * entry, and the calls by name then reach it through Find and SourceOf. Pitch, volume and loop are
 * set on the source itself and stay there, so a plain Play starts with whatever the last call
 * left. The player's volume takes a separate path through SetMixVolume, and fades run as routines
 * that write the source's volume frame by frame.
 */
#include "Scripts/Sounds/AudioManager.h"

#include "Scripts/Menu/Preferences.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;

void AudioManager::OnCreate() {
  // By reference, since the new source is stored back into the list entry.
  for (Sound& s : sounds) {
    auto* source = object().AddComponent<AudioSource>();
    source->SetClip(s.clip);
    source->SetVolume(s.volume);
    source->SetPitch(s.pitch);
    source->SetLoop(s.loop);
    s.source = source;
  }
  // Has to follow the loop: entries without a source are skipped.
  ApplyPlayerVolumes();
  // From creation to destruction, so a change made while the manager is inactive still counts.
  _preferencesListener = Preferences::OnChanged.Add([this] { ApplyPlayerVolumes(); });
}

// The listener captures this object, so it must not outlive it.
void AudioManager::OnDestroy() { Preferences::OnChanged.Remove(_preferencesListener); }

void AudioManager::ApplyPlayerVolumes() {
  const float music = Preferences::musicVolume(), effects = Preferences::effectsVolume();
  for (Sound& s : sounds)
    if (AudioSource* src = s.source.get()) src->SetMixVolume(s.name == MainTheme ? music : effects);
}

// Compares names exactly, in list order; null tells the callers to do nothing.
const Sound* AudioManager::Find(const std::string& name) const {
  for (const Sound& s : sounds)
    if (s.name == name) return &s;  // the first entry of that name wins
  return nullptr;
}

AudioSource* AudioManager::SourceOf(const std::string& name) const {
  const Sound* s = Find(name);
  return s ? s->source.get() : nullptr;
}

void AudioManager::Play(const std::string& soundName) {
  if (AudioSource* src = SourceOf(soundName)) src->Play();
}

// The pitch stays on the source afterwards, also for a later Play without a pitch.
void AudioManager::Play(const std::string& soundName, float pitch) {
  if (AudioSource* src = SourceOf(soundName)) {
    src->SetPitch(pitch);
    src->Play();
  }
}

// Here the volume is a share of the sound's own volume, held to 0..1: with a volume of 0.8, a
// share of 0.5 gives 0.4 and a share of 3 gives 0.8.
void AudioManager::Play(const std::string& soundName, float pitch, float volumePercent) {
  const Sound* s = Find(soundName);
  if (!s || !s->source) return;
  s->source->SetVolume(math::Clamp01(volumePercent) * s->volume);
  s->source->SetPitch(pitch);
  s->source->Play();
}

// Unlike the three-argument Play, this takes the volume as it is, neither scaled by the sound's
// own volume nor clamped here.
void AudioManager::PlayPitchVolume(const std::string& soundName, float pitch, float volume) {
  if (AudioSource* src = SourceOf(soundName)) {
    src->SetPitch(pitch);
    src->SetVolume(volume);
    src->Play();
  }
}

// Does nothing while the sound is still playing, so repeated calls don't restart it.
void AudioManager::PlaySingle(const std::string& soundName) {
  if (AudioSource* src = SourceOf(soundName); src && !src->isPlaying()) src->Play();
}

void AudioManager::PlaySingle(const std::string& soundName, float pitch) {
  if (AudioSource* src = SourceOf(soundName); src && !src->isPlaying()) {
    src->SetPitch(pitch);
    src->Play();
  }
}

// The check comes first, so a sound that is already playing keeps its pitch and volume too.
void AudioManager::PlaySingle(const std::string& soundName, float pitch, float volumePercent) {
  if (AudioSource* src = SourceOf(soundName); src && !src->isPlaying()) Play(soundName, pitch, volumePercent);
}

void AudioManager::ChangePitch(const std::string& soundName, float pitch) {
  if (AudioSource* src = SourceOf(soundName)) src->SetPitch(pitch);
}

void AudioManager::ChangeVolume(const std::string& soundName, float volume) {
  if (AudioSource* src = SourceOf(soundName)) src->SetVolume(volume);
}

void AudioManager::SetLoop(const std::string& soundName, bool loop) {
  if (AudioSource* src = SourceOf(soundName)) src->SetLoop(loop);
}

void AudioManager::Stop(const std::string& soundName) {
  if (AudioSource* src = SourceOf(soundName)) src->Stop();
}

bool AudioManager::CheckIsPlaying(const std::string& soundName) const {
  AudioSource* src = SourceOf(soundName);
  return src && src->isPlaying();
}

// The volume found on the source is the target, so the wanted level has to be set before the call.
// Only the volume changes; starting the sound is up to the caller.
void AudioManager::FadeIn(const std::string& soundName, float fadeTime) {
  AudioSource* src = SourceOf(soundName);
  if (!src) return;
  float v = src->volume();
  src->SetVolume(0);
  StartRoutine(SmoothLerp(src, 0, v, fadeTime));
}

// Ends at volume 0 without stopping the source, so the sound still counts as playing until it ends
// or is stopped.
void AudioManager::FadeOut(const std::string& soundName, float fadeTime) {
  if (AudioSource* src = SourceOf(soundName)) StartRoutine(SmoothLerp(src, src->volume(), 0, fadeTime));
}

// Time is added before the volume is set, and the share is clamped so that the last step lands on
// the end value: with a duration of 1 s and frames of 0.4 s the shares are 0.4, 0.8 and 1. A
// duration of 0 or less skips the loop and leaves the volume untouched.
Routine AudioManager::SmoothLerp(Ref<AudioSource> source, float startValue, float endValue, float duration) {
  float t = 0;
  while (t < duration) {
    t += time().deltaTime();
    // Looked up again each frame, since the source may go away during the fade.
    if (AudioSource* src = source.get()) src->SetVolume(startValue + math::Clamp01(t / duration) * (endValue - startValue));
    co_await NextFrame{};
  }
}

void AudioManager::StopAll() {
  for (Sound& s : sounds)
    if (AudioSource* src = s.source.get()) src->Stop();
}

void AudioManager::StopAllExcept(const std::string& soundName) {
  for (Sound& s : sounds)
    if (s.name != soundName)
      if (AudioSource* src = s.source.get()) src->Stop();
}

// The source is left out of the fields because OnCreate makes it.
void AudioManager::Register(TypeRegistry& r) {
  r.RegisterStruct<Sound>("Sound")
      .Field("name", &Sound::name)
      .Field("clip", &Sound::clip)
      .Field("volume", &Sound::volume)
      .Field("pitch", &Sound::pitch)
      .Field("loop", &Sound::loop);
  r.Register<AudioManager>("AudioManager").Field("sounds", &AudioManager::sounds);
}
