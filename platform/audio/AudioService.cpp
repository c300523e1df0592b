/*
 * Keeps an audio back end in step with a scene's real-time clock. Both the backend() accessor and
 * the late frame step run Sync, which advances the back end by the time passed since the last
 * sync.
 */
#include "platform/audio/AudioService.h"

#include <cassert>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"

namespace hurtle {

AudioService::AudioService(Scene& scene, std::unique_ptr<AudioBackend> backend)
    : scene_(scene), backend_(std::move(backend)), syncedTo_(scene.time().unscaledTime()) {
  assert(backend_ && "an AudioService needs a back end");
  AudioListener::Attach(*backend_);
}

// Detached in the body, while backend_ still exists; members are destroyed after it.
AudioService::~AudioService() { AudioListener::Detach(*backend_); }

AudioService* AudioService::Of(Scene& scene) { return scene.GetService<AudioService>(); }

AudioBackend& AudioService::backend() {
  Sync();
  return *backend_;
}

void AudioService::OnLateFrame(Scene&) { Sync(); }

void AudioService::Sync() {
  const double now = scene_.time().unscaledTime();
  // Going from 2.0 to 2.5 advances by 0.5; a second call at the same clock time advances nothing.
  if (now > syncedTo_) backend_->Advance(now - syncedTo_);
  syncedTo_ = now;
}

}  // namespace hurtle
