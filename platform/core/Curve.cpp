/*
 * Evaluates curves and gradients by finding the two keys around a time and blending between them,
 * with cubic Hermite weights for Curve and linearly for Gradient. Keys are not sorted here, so
 * they must already be in ascending time order.
 */
#include "platform/core/Curve.h"

namespace hurtle {

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  std::size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, so they are scaled by dt. With flat tangents, keys (0,
  // 0) and (2, 4) at t = 1 give s = 0.5, h01 = 0.5 and the value 2.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return Curve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

namespace {
Color Lerp(Color a, Color b, float s) { return Color::Lerp(a, b, s); }
float Lerp(float a, float b, float s) { return a + (b - a) * s; }

template <class K, class V, class Get>
V Blend(const std::vector<K>& keys, float t, V fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].time >= t) {
      const K& a = keys[i - 1];
      const K& b = keys[i];
      float span = b.time - a.time;
      float s = span > 0 ? (t - a.time) / span : 1.f;
      return Lerp(get(a), get(b), s);
    }
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  t = math::Clamp01(t);
  Color c = Blend(colorKeys, t, Color::White(), [](const ColorKey& k) { return k.color; });
  // Replaces any alpha from the colour keys; without alpha keys the result is opaque.
  c.a = Blend(alphaKeys, t, 1.f, [](const AlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace hurtle
