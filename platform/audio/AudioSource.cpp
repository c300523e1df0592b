/*
 * Plays a clip through a back end voice that is made only when first needed. The setters store
 * their value first and pass it on only if there is a voice; Voice() gives a new voice all the
 * stored settings, so values set before the first Play are not lost. Voice() also looks for a
 * service again when the earlier one has gone.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace hurtle {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  if (AudioService* s = service_.get(); s && voice_) s->backend().DestroyVoice(voice_);
}

// Const although it changes service_ and voice_: both are mutable so that queries such as
// isPlaying can use it. Callers must read voice_ after this call, as it may have been replaced.
AudioBackend* AudioSource::Voice() const {
  AudioService* s = service_.get();
  if (!s) {
    if (voice_ && service_.wasSet()) voice_ = 0;  // the service went away with its voices
    s = AudioService::Of(scene());
    if (!s) {
      LogOnce("sound:no-service", LogLevel::Warning, "sound: the scene has no audio service; sounds are silent");
      return nullptr;
    }
    service_ = s;
  }
  AudioBackend& b = s->backend();
  if (!voice_) {
    voice_ = b.CreateVoice();
    b.SetClip(voice_, clip_);
    b.SetGain(voice_, volume_ * mix_);
    b.SetPitch(voice_, pitch_);
    b.SetLoop(voice_, loop_);
  }
  return &b;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  clip_ = std::move(clip);
  if (voice_)
    if (AudioBackend* b = Voice()) b->SetClip(voice_, clip_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? math::Clamp01(volume) : 0.f;
  if (voice_)
    if (AudioBackend* b = Voice()) b->SetGain(voice_, volume_ * mix_);
}

void AudioSource::SetMixVolume(float volume) {
  mix_ = std::isfinite(volume) ? math::Clamp01(volume) : 0.f;
  if (voice_)
    if (AudioBackend* b = Voice()) b->SetGain(voice_, volume_ * mix_);
}

void AudioSource::SetPitch(float pitch) {
  // A pitch that is not finite becomes normal speed, and 0 or below is raised to 0.01, so a
  // playing sound keeps moving.
  pitch_ = std::isfinite(pitch) ? math::Clamp(pitch, 0.01f, 3.f) : 1.f;
  if (voice_)
    if (AudioBackend* b = Voice()) b->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_)
    if (AudioBackend* b = Voice()) b->SetLoop(voice_, loop_);
}

void AudioSource::Play() {
  if (!clip_) {
    // The object's path is part of the key, so each silent source is reported once under its own
    // path.
    LogOnce("sound:no-clip:" + object().Path(), LogLevel::Warning,
            "sound: the audio source on " + object().Path() + " has no clip to play");
    return;
  }
  if (AudioBackend* b = Voice()) b->Play(voice_);
}

void AudioSource::Stop() {
  if (!voice_) return;
  if (AudioBackend* b = Voice()) b->Stop(voice_);
}

bool AudioSource::isPlaying() const {
  // Without a voice nothing can be playing, and returning here keeps a mere question from creating
  // one.
  if (!voice_) return false;
  AudioBackend* b = Voice();
  return b && b->IsPlaying(voice_);
}

double AudioSource::time() const {
  if (!voice_) return 0;
  AudioBackend* b = Voice();
  return b ? b->PlayPosition(voice_) : 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace hurtle
