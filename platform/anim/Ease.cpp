/*
 * Maps tween progress to eased progress with one closed formula per curve, clamping the input
 * first so that progress outside 0..1 is treated as an end.
 */
#include "platform/anim/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace hurtle {

float ApplyEase(Ease ease, float t) {
  t = math::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
    // With u running from -1 to 0, the result climbs past 1, peaking near 1.1 at about t = 0.58,
    // and returns to 1.
    case Ease::OutBack: {
      constexpr float s = 1.70158f;
      float u = t - 1;
      return 1 + u * u * ((s + 1) * u + s);
    }
  }
  return t;
}

}  // namespace hurtle
