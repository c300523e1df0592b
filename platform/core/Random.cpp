/*
 * Runs one PCG32 generator on state shared by the whole program. Each draw moves that state on, so
 * the number and order of calls decide later results. Save and Restore cover the generator but not
 * the seed that CurrentSeed reports.
 */
#include "platform/core/Random.h"

namespace hurtle {

namespace {
std::uint64_t g_seed = 0;
Random::State g_state{0x853c49e6748fea9bULL, 0xda3e39cb94b95bdbULL};
}  // namespace

void Random::Seed(std::uint64_t seed) {
  g_seed = seed;
  g_state.state = 0;
  // The increment must be odd for the generator to reach its full period.
  g_state.inc = (seed << 1u) | 1u;
  NextU32();
  g_state.state += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

std::uint64_t Random::CurrentSeed() { return g_seed; }

std::uint32_t Random::NextU32() {
  std::uint64_t old = g_state.state;
  g_state.state = old * 6364136223846793005ULL + g_state.inc;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask makes the left shift 0 when rot is 0; a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Random::Value() {
  // 24 bits fit a float exactly; dividing by 2^24 - 1 makes both ends reachable.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-shift: unbiased enough for game spans and fully deterministic.
  return min + static_cast<int>((static_cast<std::uint64_t>(NextU32()) * span) >> 32);
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    // Braces evaluate left to right, so x is drawn before y with every compiler.
    Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.SqrLength() <= 1.f) return p;
  }
}

Random::State Random::Save() { return g_state; }
void Random::Restore(State s) { g_state = s; }

}  // namespace hurtle
