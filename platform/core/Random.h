#pragma once
/// The one seeded random source of the game (--seed sets it). The generator (PCG32) and the mapping
/// to ranges are our own code, so a seed gives the same numbers with every compiler and library.
#include <cstdint>

#include "platform/core/Math.h"

namespace hurtle {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  static std::uint64_t CurrentSeed();
  static std::uint32_t NextU32();
  /// Uniform in [0, 1].
  static float Value();
  /// Uniform in the closed range [min, max].
  static float Range(float min, float max);
  /// Uniform in the half-open range [min, maxExclusive); returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  /// Uniform point inside the unit circle.
  static Vec2 InsideUnitCircle();

  /// The generator's full state, for replays and tests.
  struct State {
    std::uint64_t state, inc;
  };
  static State Save();
  static void Restore(State s);
};

}  // namespace hurtle
