/*
 * Turns kicks into a fading wobble in pixels: Kick raises the trauma, OnFrame advances the phase
 * and lowers the trauma, and PixelOffset only reads both.
 */
#include "platform/render/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace hurtle {

void CameraShake::Kick(float amount) {
  if (!enabled() || !(amount > 0)) return;
  trauma_ = std::min(1.f, trauma_ + amount);
}

void CameraShake::KickMain(Scene& scene, float amount) {
  if (Camera* camera = Camera::Main(scene))
    if (auto* shake = camera->GetComponent<CameraShake>()) shake->Kick(amount);
}

Vec2 CameraShake::PixelOffset(int height) const {
  if (trauma_ <= 0) return {};
  // Sums of unrelated sines: smooth, never repeating soon, and the same on every run.
  const float t = phase_ * frequency * 6.2831853f;
  const float x = 0.6f * std::sin(t) + 0.4f * std::sin(t * 2.31f + 1.7f);
  const float y = 0.6f * std::sin(t * 1.13f + 4.1f) + 0.4f * std::sin(t * 2.77f + 0.3f);
  // The weights above sum to 1, so each axis stays within this: trauma 0.5, maxOffset 0.025 and
  // height 1000 give 6.25 pixels.
  const float amplitude = trauma_ * trauma_ * maxOffset * static_cast<float>(height);
  return {x * amplitude, y * amplitude};
}

void CameraShake::OnFrame() {
  const float dt = time().unscaledDeltaTime();
  phase_ += dt;
  // Keeps float steps fine; at frequency 17, 1000 seconds is a whole number of turns for all four
  // sines.
  if (phase_ > 1000.f) phase_ -= 1000.f;
  trauma_ = std::max(0.f, trauma_ - decay * dt);
}

}  // namespace hurtle
