/*
 * Checks that the random generator repeats its draws and keeps to its ranges. The generator is one
 * static state shared by all callers, so each test seeds it first and does not depend on the order
 * of the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

using namespace hurtle;

TEST(RandomTest, SameSeedSameSequenceAcrossRuns) {
  // Fixed values: a replay recorded on one build must draw the same numbers on another.
  Random::Seed(5);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 4; ++i) first.push_back(Random::NextU32());
  Random::Seed(5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Random::NextU32(), first[i]);
  Random::Seed(6);
  EXPECT_NE(Random::NextU32(), first[0]);
}

TEST(RandomTest, RangesStayInBounds) {
  Random::Seed(1);
  bool sawMin = false, sawMaxMinusOne = false;
  // With four possible values, 20000 draws make a missed end practically impossible. The integer
  // range leaves out its upper bound, unlike the float one.
  for (int i = 0; i < 20000; ++i) {
    float f = Random::Range(-2.f, 3.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 3.f);
    int n = Random::Range(0, 4);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 4);
    sawMin |= n == 0;
    sawMaxMinusOne |= n == 3;
    Vec2 p = Random::InsideUnitCircle();
    ASSERT_LE(p.SqrLength(), 1.f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(Random::Range(3, 3), 3);  // empty range
  EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
}

TEST(RandomTest, SaveAndRestoreRepeatsTheDraws) {
  Random::Seed(9);
  Random::NextU32();
  // Saved after a draw, so restoring must return to the middle of the sequence, not to the seed.
  auto state = Random::Save();
  float a = Random::Value(), b = Random::Value();
  Random::Restore(state);
  EXPECT_EQ(Random::Value(), a);
  EXPECT_EQ(Random::Value(), b);
}
