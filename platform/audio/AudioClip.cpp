/*
 * Turns WAV files and raw samples into shared, read-only clips of 16-bit mono or stereo sound.
 * Load looks in a process-wide cache, checks the name and leaves the reading to FromWavFile, which
 * has SDL decode and convert the file and ends in FromSamples, where the clip is built. Only
 * successful loads are cached, so a file that was missing is looked for again at the next request.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace hurtle {

namespace {
// The transparent std::less<> lets find take a string_view without building a string for each
// lookup.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name, std::string* error) {
  if (auto it = Cache().find(name); it != Cache().end()) return it->second;
  std::string why;
  std::shared_ptr<const AudioClip> clip;
  // Names come from data: a name may not reach outside the sounds folder.
  if (!Paths::IsSafeAssetName(name)) {
    why = "not a sound name: \"" + std::string(name) + "\"";
  } else {
    const auto path = std::filesystem::path(Paths::AssetsDir()) / "Sounds" / (std::string(name) + ".wav");
    std::error_code ec;
    // The overload with an error_code answers false when the check itself fails, where the other
    // one would throw.
    if (!std::filesystem::is_regular_file(path, ec)) why = path.string() + ": no such sound file";
    else clip = FromWavFile(path.string(), std::string(name), why);
  }
  if (!clip) {
    if (error) *error = why;
    else LogOnce("sound:" + std::string(name), LogLevel::Error, "sound " + std::string(name) + ": " + why);
    return nullptr;
  }
  Cache().emplace(std::string(name), clip);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromWavFile(const std::string& path, std::string name, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
    error = path + ": not a readable WAV file (" + SDL_GetError() + ")";
    return nullptr;
  }
  // More than two channels are converted down to two. The file's own rate is passed as source and
  // target, so nothing is resampled.
  const int channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                        spec.freq) < 0) {
    error = path + ": cannot convert its samples (" + SDL_GetError() + ")";
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest stage of the conversion:
  // len_mult times the source length.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  if (length > 0) std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  std::size_t bytes = length;
  if (cvt.needed) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0) {
      error = path + ": cannot convert its samples (" + SDL_GetError() + ")";
      return nullptr;
    }
    // After a conversion only the first len_cvt bytes hold sound; without one the source length
    // still applies.
    bytes = static_cast<std::size_t>(cvt.len_cvt);
  }
  std::vector<std::int16_t> samples(bytes / sizeof(std::int16_t));
  // The empty check keeps memcpy from getting the null pointer that an empty vector may return.
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
  // Whole frames only, so a looping clip wraps on a frame boundary.
  samples.resize(samples.size() / channels * channels);
  return FromSamples(std::move(name), spec.freq, channels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                        std::vector<std::int16_t> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->sampleRate_ = sampleRate > 0 ? sampleRate : 44100;
  clip->channels_ = channels >= 2 ? 2 : 1;
  // Integer division drops an unfinished frame: 7 stereo samples give 7 / 2 * 2 = 6.
  samples.resize(samples.size() / clip->channels_ * clip->channels_);
  clip->samples_ = std::move(samples);
  return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

// A frame past the end is silence, which also covers a clip with no channels before the division.
// Dividing by 32768, the size of the lowest 16-bit sample, keeps the result in -1..1: a stereo
// frame of 16384 and 0 gives 16384 / 65536 = 0.25.
float AudioClip::MonoAt(std::size_t frame) const {
  if (frame >= frames()) return 0;
  float sum = 0;
  for (int c = 0; c < channels_; ++c) sum += samples_[frame * channels_ + c];
  return sum / (32768.f * channels_);
}

}  // namespace hurtle
