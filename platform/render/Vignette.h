#pragma once
/// Darkens the edges of the picture of the camera on its object while time runs slow: full at a
/// time scale of `fullAt` and below, none from 1 up (and none while time stands still, a pause).
/// Drawn by the renderer over the world and under the interface.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {

class Painter;

class Vignette : public Component {
 public:
  // Designer fields.
  Color color = Color(0.04f, 0.05f, 0.12f, 0.75f);
  float fullAt = 0.2f;
  /// Rough real seconds to follow a change of the time scale.
  float damping = 0.15f;

  /// 0..1, how much of the vignette shows now.
  float strength() const { return strength_; }
  /// The strength that a time scale asks for.
  float StrengthFor(float timeScale) const;
  /// Draws over a `painter`-sized screen.
  void Draw(Painter& painter) const;

  void OnFrame() override;
  void OnDisable() override { strength_ = 0; }

 private:
  float strength_ = 0;
};

}  // namespace hurtle
