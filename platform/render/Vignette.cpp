#include "platform/render/Vignette.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Painter.h"

namespace hurtle {

float Vignette::StrengthFor(float timeScale) const {
  if (timeScale <= 0.f || timeScale >= 1.f) return 0.f;
  return math::Clamp01((1.f - timeScale) / std::max(1e-3f, 1.f - fullAt));
}

void Vignette::OnFrame() {
  const float dt = time().unscaledDeltaTime();
  const float wanted = StrengthFor(time().timeScale());
  const float k = damping <= 0 ? 1.f : 1.f - std::exp(-3.f * dt / damping);
  strength_ += (wanted - strength_) * k;
  // Easing back to normal time can leave the scale a hair under 1 for good: a strength that small
  // is none.
  if (strength_ < 1e-3f && wanted < 1e-3f) strength_ = 0.f;
}

void Vignette::Draw(Painter& painter) const {
  // Nothing to draw while even the darkest ring rounds to a fully clear colour: a frame otherwise
  // blends three quarters of the screen with nothing, at a software GL's full price.
  if (color.a * strength_ * 255.f < 0.5f) return;
  const float w = static_cast<float>(painter.width()), h = static_cast<float>(painter.height());
  const Vec2 centre{w * 0.5f, h * 0.5f}, half{w * 0.5f, h * 0.5f};
  // Three ellipses: clear inside, a soft ramp, the full colour past the corners (radius √2).
  static constexpr int kSegments = 48;
  static constexpr float kRadius[3] = {0.55f, 1.0f, 1.5f};
  const float alpha[3] = {0.f, 0.55f * color.a * strength_, color.a * strength_};
  painter.UseTexture(nullptr);
  int first[3] = {0, 0, 0};
  for (int ring = 0; ring < 3; ++ring) {
    const Color c{color.r, color.g, color.b, alpha[ring]};
    for (int i = 0; i < kSegments; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kSegments;
      const int v = painter.AddVertex(centre + Vec2{std::cos(a) * half.x * kRadius[ring], std::sin(a) * half.y * kRadius[ring]}, c);
      if (i == 0) first[ring] = v;
    }
  }
  for (int ring = 0; ring < 2; ++ring)
    for (int i = 0; i < kSegments; ++i) {
      const int j = (i + 1) % kSegments;
      const int a = first[ring] + i, b = first[ring] + j, c = first[ring + 1] + i, d = first[ring + 1] + j;
      painter.AddTriangle(a, b, d);
      painter.AddTriangle(a, d, c);
    }
}

}  // namespace hurtle
