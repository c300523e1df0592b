#pragma once
/// Shakes the picture of the camera on its object: Kick adds "trauma" (0..1), which fades in real
/// time; the picture moves by trauma² × maxOffset of the screen's height along a smooth wobble.
/// Only the drawing moves: the camera's position, and so screen-to-world conversion and the game,
/// are untouched, and the wobble draws nothing from the game's random source.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {

class CameraShake : public Component {
 public:
  // Designer fields.
  /// The largest offset, as a fraction of the screen's height.
  float maxOffset = 0.025f;
  /// Trauma lost per real second.
  float decay = 1.5f;
  /// Wobbles per second.
  float frequency = 17.f;

  /// Adds `amount` (clamped to 0..1 in total). Ignored while the component is disabled.
  void Kick(float amount);
  /// Kick on the main camera's shake, if it has one.
  static void KickMain(Scene& scene, float amount);
  float trauma() const { return trauma_; }
  /// The picture's offset now, in pixels for a screen `height` pixels high.
  Vec2 PixelOffset(int height) const;

  void OnFrame() override;
  void OnDisable() override { trauma_ = 0; }

 private:
  float trauma_ = 0;
  float phase_ = 0;  // real seconds of wobble
};

}  // namespace hurtle
