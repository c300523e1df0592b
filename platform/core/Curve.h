#pragma once
/// Designer curves and gradients: keyed values evaluated at a time, as templates store them.
#include <vector>

#include "platform/core/Math.h"

namespace hurtle {

/// Hermite curve through keys (time, value, in and out tangents). Before the first key and after
/// the last the end values hold. An empty curve evaluates to 0.
struct Curve {
  struct Key {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
  };
  std::vector<Key> keys;

  float Evaluate(float t) const;
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float v) { return Curve{{{0, v, 0, 0}}}; }
};

/// Colour keys and alpha keys, blended linearly; evaluated at t in 0..1 (clamped).
struct Gradient {
  struct ColorKey {
    Color color;
    float time = 0;
  };
  struct AlphaKey {
    float alpha = 1, time = 0;
  };
  std::vector<ColorKey> colorKeys;
  std::vector<AlphaKey> alphaKeys;

  Color Evaluate(float t) const;
};

}  // namespace hurtle
