#pragma once
/// The back end for tests, the driver and machines without a sound device: plays nothing aloud
/// but moves every voice's play position on by Advance (real seconds times the pitch), so
/// IsPlaying turns false exactly when a clip has played out. Mix renders what would be heard.
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace hurtle {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  HeadlessAudioBackend();
  ~HeadlessAudioBackend() override;

  const char* name() const override { return "headless"; }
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
  float listenerGain() const override { return listenerGain_; }
  float EffectiveGain(VoiceId voice) const override;
  void Advance(double realSeconds) override;

  /// Renders the next `out.size()` mono frames at `sampleRate` (every playing voice summed, times
  /// its gain and the listener gain) and advances by that much time.
  void Mix(std::span<float> out, int sampleRate);
  std::size_t voiceCount() const { return voices_.size(); }
  /// From now on every Advance also renders, at `sampleRate`, what it moves past (a recording of
  /// the game's sound as time goes by); TakeCaptured hands over what was rendered since last time.
  void StartCapture(int sampleRate);
  std::vector<float> TakeCaptured();

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1, pitch = 1;
    bool loop = false, playing = false;
    double position = 0;  // seconds into the clip
  };
  Voice* Find(VoiceId voice);
  void Render(std::span<float> out, int sampleRate) const;
  const Voice* Find(VoiceId voice) const;

  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId lastId_ = 0;
  float listenerGain_ = 1;
  int captureRate_ = 0;
  double capturedSeconds_ = 0;
  long long capturedSamples_ = 0;
  std::vector<float> captured_;
};

}  // namespace hurtle
