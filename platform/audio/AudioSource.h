#pragma once
/// Plays one clip at a time on its object, through the scene's AudioService. Volume, pitch and
/// loop stay as set until changed. Disabling the component or its object stops the sound; with
/// playOnAwake it starts each time it is enabled. Without an AudioService in the scene it is
/// silent (said once in the log).
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hurtle {

class AudioClip;
class AudioService;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  /// Designer: play when enabled (default false).
  bool playOnAwake = false;

  std::shared_ptr<const AudioClip> clip() const { return clip_; }
  /// Stops what is playing and takes the new clip.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  /// 0..1 (clamped).
  void SetVolume(float volume);
  /// A second volume the sound is heard with, kept apart from volume() so fades and the game's
  /// own volume changes never undo it: the player's music or effects volume. 0..1 (clamped),
  /// default 1. The sound is heard with volume() × mixVolume() × the listener's volume.
  float mixVolume() const { return mix_; }
  void SetMixVolume(float volume);
  float pitch() const { return pitch_; }
  /// Playback speed, clamped to 0.01..3; 2 plays twice as fast and an octave up.
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

  /// Plays the clip from its start (a playing sound restarts).
  void Play();
  void Stop();
  /// False once a non-looping clip has played out, after Stop, or with no clip.
  bool isPlaying() const;
  /// Seconds into the clip.
  double time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioBackend* Voice() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float mix_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  mutable Ref<AudioService> service_;
  mutable VoiceId voice_ = 0;
};

}  // namespace hurtle
