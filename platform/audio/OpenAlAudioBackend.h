#pragma once
/// The back end that plays through OpenAL Soft: one OpenAL source per voice and one buffer per
/// clip, with the listener gain as the global volume. Looping uses OpenAL's own looping over the
/// whole buffer, so music wraps without a gap. Also opens as a loopback device that renders into
/// memory instead of a sound card (offline rendering, and tests of the real mixer).
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace hurtle {

class OpenAlAudioBackend final : public AudioBackend {
 public:
  ~OpenAlAudioBackend() override;

  /// Opens the default sound device. nullptr with `error` set when there is none.
  static std::unique_ptr<OpenAlAudioBackend> OpenDevice(std::string& error);
  /// The windowed game's choice: the sound device, or when none opens the headless back end,
  /// said once in the log ("no sound device ...: the game runs silent").
  static std::unique_ptr<AudioBackend> OpenDeviceOrSilent();
  /// A device that plays into Render's buffer, at `sampleRate`, stereo float. Opens no sound device.
  static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate, std::string& error);
  /// Loopback only: mixes the next `frames` stereo frames into `interleaved` (2 floats a frame),
  /// which moves play positions on by that much time. False on a device backend.
  bool Render(std::span<float> interleaved);

  const char* name() const override { return "openal"; }
  VoiceId CreateVoice() override;
  void DestroyVoice(VoiceId voice) override;
  void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
  void Play(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  double PlayPosition(VoiceId voice) const override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetListenerGain(float gain) override;
  float listenerGain() const override;
  float EffectiveGain(VoiceId voice) const override;
  /// The device keeps its own time.
  void Advance(double) override {}

 private:
  struct Impl;
  explicit OpenAlAudioBackend(std::unique_ptr<Impl> impl);
  static std::unique_ptr<OpenAlAudioBackend> WithContext(std::unique_ptr<Impl> impl, const int* attributes,
                                                         const char* refusal, std::string& error);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hurtle
