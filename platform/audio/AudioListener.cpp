/*
 * Holds one process-wide volume and the list of back ends that follow it. A new volume goes to
 * each attached back end, and a back end being attached gets the current one. The list holds plain
 * pointers, so a back end must be detached before it is destroyed.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Math.h"

namespace hurtle {

namespace {
struct ListenerState {
  float volume = 1;
  std::vector<AudioBackend*> backends;
};
ListenerState& State() {
  static ListenerState s;
  return s;
}
}  // namespace

void AudioListener::SetVolume(float volume) {
  // NaN and infinity become silence.
  State().volume = std::isfinite(volume) ? math::Clamp01(volume) : 0.f;
  for (AudioBackend* b : State().backends) b->SetListenerGain(State().volume);
}

float AudioListener::volume() { return State().volume; }

void AudioListener::Attach(AudioBackend& backend) {
  auto& list = State().backends;
  if (std::find(list.begin(), list.end(), &backend) == list.end()) list.push_back(&backend);
  backend.SetListenerGain(State().volume);
}

void AudioListener::Detach(AudioBackend& backend) { std::erase(State().backends, &backend); }

}  // namespace hurtle
