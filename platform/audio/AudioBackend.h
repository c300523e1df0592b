#pragma once
/// What plays sounds: voices (one per AudioSource) that hold a clip and play it with a gain, a
/// pitch and a loop flag, under one listener gain. app/ chooses the back end: OpenAL on a sound
/// device, or the headless one that plays nothing but keeps exact play positions.
/// Main thread only.
#include <cstdint>
#include <memory>

namespace hurtle {

class AudioClip;

using VoiceId = std::uint32_t;  // 0: none

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// "openal" or "headless", for the log.
  virtual const char* name() const = 0;

  /// A new, silent voice. Never 0.
  virtual VoiceId CreateVoice() = 0;
  virtual void DestroyVoice(VoiceId voice) = 0;
  /// Stops the voice and gives it `clip` (nullptr: none).
  virtual void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
  /// Plays from the start (restarts a playing voice). A voice without a clip stays silent.
  virtual void Play(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  /// False once a non-looping clip has played out.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Seconds into the clip (0 when stopped).
  virtual double PlayPosition(VoiceId voice) const = 0;
  /// 0..1.
  virtual void SetGain(VoiceId voice, float gain) = 0;
  /// Playback speed: 2 plays an octave up in half the time.
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;

  /// The global volume 0..1 that every voice is heard with.
  virtual void SetListenerGain(float gain) = 0;
  virtual float listenerGain() const = 0;
  /// The gain the voice is heard with: its own gain times the listener gain.
  virtual float EffectiveGain(VoiceId voice) const = 0;

  /// Moves play positions on by `realSeconds`. A back end that plays on a device keeps its own
  /// time and ignores this.
  virtual void Advance(double realSeconds) = 0;
};

}  // namespace hurtle
