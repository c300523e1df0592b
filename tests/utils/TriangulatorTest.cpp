#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Utils/Triangulator.h"

using hurtle::Vec2;

namespace {

struct Case {
  std::string name;
  std::vector<Vec2> points;
  std::vector<int> triangles;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TriangulatorCases : public ::testing::TestWithParam<Case> {};

TEST_P(TriangulatorCases, GivesTheseTriangles) {
  EXPECT_EQ(Triangulator(GetParam().points).Triangulate(), GetParam().triangles);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulatorCases,
    ::testing::Values(
        Case{"SquareCounterClockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {3, 2, 1, 1, 0, 3}},
        // The same two triangles with the same winding, whichever way the outline runs.
        Case{"SquareClockwise", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {0, 1, 2, 2, 3, 0}},
        // The straight corner at (1, 0) is never cut off as an ear of its own.
        Case{"FlatCorner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, {1, 4, 3, 3, 2, 1, 1, 0, 4}},
        // Crossing itself, the clipping gets stuck: the one triangle found so far, not reversed.
        Case{"SelfIntersecting", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {3, 2, 1}},
        // (1, 1) lies on the first cut tried, (0, 0)-(2, 2): on an edge counts as inside, so that
        // corner is no ear and the outline is still filled whole.
        Case{"VertexOnACutLine", {{2, 0}, {2, 2}, {1, 1}, {0, 0}}, {0, 3, 2, 2, 1, 0}},
        Case{"NoPoints", {}, {}}, Case{"OnePoint", {{1, 1}}, {}}, Case{"TwoPoints", {{0, 0}, {1, 0}}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

float SignedArea(Vec2 a, Vec2 b, Vec2 c) { return 0.5f * Vec2::Cross(b - a, c - a); }

// A comb with three teeth: concave corners on both sides, so an ear test that looked only at the
// turn of a corner, or a point-in-triangle test with the wrong sign, would cut outside the outline.
TEST(Triangulator, FillsAConcaveOutlineExactlyWithClockwiseTriangles) {
  std::vector<Vec2> comb{{0, 0}, {7, 0}, {7, 3}, {6, 3}, {6, 1}, {5, 1}, {5, 3}, {4, 3},
                         {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  const float combArea = 7 * 1 + 4 * (1 * 2);
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "clockwise outline" : "counter-clockwise outline");
    std::vector<Vec2> points = comb;
    if (reversed) points.assign(comb.rbegin(), comb.rend());
    const std::vector<int> t = Triangulator(points).Triangulate();
    ASSERT_EQ(t.size(), (points.size() - 2) * 3);
    float sum = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const float area = SignedArea(points[t[i]], points[t[i + 1]], points[t[i + 2]]);
      EXPECT_LT(area, 0) << "triangle " << i / 3 << " is not clockwise";
      sum += -area;
      // Every triangle's centre lies inside the comb: below y = 1, or within a tooth.
      const Vec2 c = (points[t[i]] + points[t[i + 1]] + points[t[i + 2]]) / 3.f;
      const bool inTooth = std::fmod(c.x, 2.f) < 1.f;
      EXPECT_TRUE(c.y < 1 || inTooth) << "triangle " << i / 3 << " covers the gap at x = " << c.x;
    }
    EXPECT_FLOAT_EQ(sum, combArea);
  }
}

}  // namespace
