#pragma once
/// Small rules shared by the level items: the hit value given to body parts, the direction
/// normalisation with its dead zone, arrival of moving blocks and the size of a projectile ring.
#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace ItemMath {

/// Vectors this short (or shorter) normalise to zero, so a body exactly at a blast's centre is not
/// thrown in an arbitrary direction.
inline constexpr float kMinDirectionLength = 1e-5f;

inline hurtle::Vec3 Normalize(hurtle::Vec3 v) {
  float l = v.Length();
  return l > kMinDirectionLength ? hurtle::Vec3{v.x / l, v.y / l, v.z / l} : hurtle::Vec3{};
}

inline hurtle::Vec2 Normalize(hurtle::Vec2 v) {
  float l = v.Length();
  return l > kMinDirectionLength ? hurtle::Vec2{v.x / l, v.y / l} : hurtle::Vec2{};
}

/// Moving blocks count as arrived below this squared distance (a distance below 0.00001).
inline constexpr float kArrivedSqrDistance = 9.9999994e-11f;

inline float SqrDistance(hurtle::Vec3 a, hurtle::Vec3 b) {
  hurtle::Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

/// The world up vector turned clockwise by `degrees`: 0 is up, 90 is +x, 180 is down.
inline hurtle::Vec2 UpTurnedClockwise(float degrees) {
  float r = degrees / hurtle::kDegPerRad;
  return {std::sin(r), std::cos(r)};
}

/// Body parts are hurt only when 0 <= min < max; min == max is how a designer switches damage off.
inline bool HurtsParts(float minDamage, float maxDamage) { return 0 <= minDamage && minDamage < maxDamage; }

/// The value handed to PartStatistic::MakeHit, treated there as the speed of a collision.
inline float HitValue(float minDamage, float maxDamage) { return hurtle::Random::Range(minDamage, maxDamage); }

/// Seven seconds' worth of projectiles at one per `seconds`: 7 × (1 / seconds), rounded to the
/// nearest integer with halves going to the even neighbour (0.5 s gives 14, 0.3 s gives 21).
/// 0 for intervals of 2 s or more; the caller decides what an empty ring means. `seconds` > 0.
inline int RingSize(float seconds) { return 7 * static_cast<int>(std::nearbyint(1.f / seconds)); }

}  // namespace ItemMath
