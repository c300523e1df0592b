#pragma once
/// A sound held in memory as 16-bit PCM (mono or stereo), read from a WAV file. Clips named in
/// templates are assets/Sounds/<name>.wav, loaded once per run and shared.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/FieldCodec.h"

namespace hurtle {

class AudioClip {
 public:
  /// assets/Sounds/<name>.wav, cached by name. On failure returns nullptr and sets `error` (file and
  /// reason); with no `error` to fill the failure is logged instead, once per name.
  static std::shared_ptr<const AudioClip> Load(std::string_view name, std::string* error = nullptr);
  /// Reads any WAV file SDL understands (PCM 8/16/32-bit, float, ADPCM), turned into 16-bit
  /// samples with at most two channels.
  static std::shared_ptr<const AudioClip> FromWavFile(const std::string& path, std::string name, std::string& error);
  /// A clip from interleaved 16-bit samples (`channels` 1 or 2; tests and generated sounds).
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                      std::vector<std::int16_t> samples);
  /// Forgets the loaded clips (sources that hold one keep it).
  static void ClearCache();

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  /// Seconds at pitch 1.
  double length() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0; }
  /// Interleaved samples.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  /// The frame's channels averaged, in -1..1.
  float MonoAt(std::size_t frame) const;

 private:
  std::string name_;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::vector<std::int16_t> samples_;
};

template <>
struct AssetLoader<AudioClip> {
  static std::shared_ptr<const AudioClip> Load(std::string_view name, std::string& error) {
    return AudioClip::Load(name, &error);
  }
  static std::string NameOf(const AudioClip& clip) { return clip.name(); }
};

}  // namespace hurtle
