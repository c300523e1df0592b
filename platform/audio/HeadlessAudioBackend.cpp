/*
 * Simulates sound output without a device: voices sit in a map and Advance moves their play
 * positions. Render mixes the playing voices into one mono buffer without moving them. Mix renders
 * and then advances by the buffer's length, while a running capture makes Advance render the
 * samples due before it moves on. Calls with an unknown voice id change nothing and the queries
 * answer false or 0.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace hurtle {

namespace {
// Frame times add up with rounding; a clip counts as played out this close to its end.
constexpr double kEndTolerance = 1e-9;
}  // namespace

HeadlessAudioBackend::HeadlessAudioBackend() = default;
HeadlessAudioBackend::~HeadlessAudioBackend() = default;

HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

VoiceId HeadlessAudioBackend::CreateVoice() {
  // Counting up before use makes the first id 1, which leaves 0 for no voice.
  voices_.emplace(++lastId_, Voice{});
  return lastId_;
}

void HeadlessAudioBackend::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

void HeadlessAudioBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
  if (Voice* v = Find(voice)) {
    v->clip = std::move(clip);
    v->playing = false;
    v->position = 0;
  }
}

void HeadlessAudioBackend::Play(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v) return;
  v->position = 0;
  // A voice with no clip or an empty one is never marked as playing, and SetClip stops the voice.
  // Advance and Render rely on this: they use the clip of a playing voice unchecked and take fmod
  // by its length.
  v->playing = v->clip && v->clip->frames() > 0;
}

void HeadlessAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->playing = false;
    v->position = 0;
  }
}

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->playing;
}

double HeadlessAudioBackend::PlayPosition(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : 0;
}

void HeadlessAudioBackend::SetGain(VoiceId voice, float gain) {
  if (Voice* v = Find(voice)) v->gain = math::Clamp01(gain);
}

void HeadlessAudioBackend::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice); v && std::isfinite(pitch) && pitch > 0) v->pitch = pitch;
}

void HeadlessAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

void HeadlessAudioBackend::SetListenerGain(float gain) { listenerGain_ = math::Clamp01(gain); }

float HeadlessAudioBackend::EffectiveGain(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->gain * listenerGain_ : 0.f;
}

void HeadlessAudioBackend::Advance(double realSeconds) {
  // Written as a negation so that NaN is turned away too; `realSeconds <= 0` would let it through.
  if (!(realSeconds > 0)) return;
  if (captureRate_ > 0) {
    // Whole samples only; the fraction left over is taken by the next step.
    capturedSeconds_ += realSeconds;
    // Counted from the total since StartCapture, so rounding does not pile up. At 100 samples a
    // second, steps of 0.125 s give 12 samples (12.5 cut down), then 25 - 12 = 13.
    const auto due = static_cast<long long>(capturedSeconds_ * captureRate_);
    const std::size_t start = captured_.size();
    captured_.resize(start + static_cast<std::size_t>(due - capturedSamples_));
    // Rendered before the positions move, since these samples cover the time about to pass.
    Render(std::span<float>(captured_).subspan(start), captureRate_);
    capturedSamples_ = due;
  }
  for (auto& [id, v] : voices_) {
    if (!v.playing) continue;
    const double length = v.clip->length();
    v.position += realSeconds * v.pitch;
    if (v.position + kEndTolerance < length) continue;
    if (v.loop) {
      // The music loops without a gap: the time past the end goes on from the start.
      v.position = std::fmod(v.position, length);
      // The tolerance can bring a voice here just short of the end, where fmod changes nothing:
      // 1.9999999999 in a 2 s clip would stay there, so it is set to the start.
      if (length - v.position <= kEndTolerance) v.position = 0;
    } else {
      v.playing = false;
      v.position = 0;
    }
  }
}

// Rendering comes first so that the buffer begins at the current positions. 441 samples at 44100 a
// second then advance them by 0.01 s.
void HeadlessAudioBackend::Mix(std::span<float> out, int sampleRate) {
  Render(out, sampleRate);
  if (sampleRate > 0) Advance(static_cast<double>(out.size()) / sampleRate);
}

void HeadlessAudioBackend::StartCapture(int sampleRate) {
  // A rate of 0 or below turns capturing off, as Advance checks for a positive one.
  captureRate_ = sampleRate;
  capturedSeconds_ = 0;
  capturedSamples_ = 0;
  captured_.clear();
}

std::vector<float> HeadlessAudioBackend::TakeCaptured() {
  std::vector<float> out;
  // The swap hands the samples over without a copy and leaves captured_ empty. The capture goes
  // on, because its counters are kept.
  out.swap(captured_);
  return out;
}

void HeadlessAudioBackend::Render(std::span<float> out, int sampleRate) const {
  std::fill(out.begin(), out.end(), 0.f);
  if (sampleRate <= 0) return;
  for (const auto& [id, v] : voices_) {
    if (!v.playing) continue;
    const AudioClip& clip = *v.clip;
    const double length = clip.length();
    const float gain = v.gain * listenerGain_;
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The time in the clip for output sample i. At pitch 2 and 100 samples a second, sample 50
      // lies 50 * 2 / 100 = 1 s past the voice's position.
      double t = v.position + static_cast<double>(i) * v.pitch / sampleRate;
      if (t >= length) {
        // The rest of the buffer was zeroed above, so a clip that ends within it adds only silence
        // from here.
        if (!v.loop) break;
        t = std::fmod(t, length);
      }
      // Picks the clip frame at or before t without interpolation, so the clip's rate need not
      // match the output's. Voices are summed and the sum is not limited to -1..1.
      out[i] += clip.MonoAt(static_cast<std::size_t>(t * clip.sampleRate())) * gain;
    }
  }
}

}  // namespace hurtle
