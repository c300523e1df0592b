// Screen/world conversion of the main camera, and the follow camera's damping and confinement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Affine2.h"
#include "platform/render/Camera.h"
#include "platform/render/Confiner.h"
#include "platform/render/FollowCamera.h"

namespace hurtle {
namespace {

// Tests the screen and world conversions of an orthographic camera, and the follow camera that
// moves it. The round trip builds a scene for each CameraCase and checks the conversions against
// each other and against WorldToPixel. The follow tests share a fixture in which Step places the
// target, runs one update and returns the camera position, so a result can depend on the steps
// before it. FramingFixture adds damping, margin, zoom and look-ahead, and OnView measures their
// effect relative to the current view size.
struct CameraCase {
  Vec3 cameraPosition;
  float orthoSize;
  int width, height;
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraRoundTrip, ScreenToWorldAndBackIsIdentity) {
  const CameraCase c = GetParam();
  Scene scene;
  SceneObject* o = scene.CreateObject("Camera");
  o->transform().SetLocalPosition(c.cameraPosition);
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = c.orthoSize;
  cam->SetPixelSize(c.width, c.height);

  // The screen centre is the camera position; the top edge is orthoSize above it.
  const Vec3 centre = cam->ScreenToWorldPoint({c.width * 0.5f, c.height * 0.5f, 10});
  EXPECT_NEAR(centre.x, c.cameraPosition.x, 1e-4f);
  EXPECT_NEAR(centre.y, c.cameraPosition.y, 1e-4f);
  EXPECT_NEAR(centre.z, c.cameraPosition.z + 10, 1e-4f);
  const Vec3 topRight = cam->ScreenToWorldPoint({static_cast<float>(c.width), static_cast<float>(c.height), 0});
  EXPECT_NEAR(topRight.y - c.cameraPosition.y, c.orthoSize, 1e-4f);
  // The float orthoSize comes first, so the aspect ratio is not cut by integer division: 5 * 1920
  // / 1080 is about 8.89.
  EXPECT_NEAR(topRight.x - c.cameraPosition.x, c.orthoSize * c.width / c.height, 1e-3f);

  for (Vec2 screen : {Vec2{0, 0}, Vec2{17.5f, 3}, Vec2{c.width - 1.f, c.height * 0.3f}}) {
    // The third component is the depth in front of the camera, so 4 must come back as z.
    const Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 4});
    const Vec3 back = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, screen.x, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);
    EXPECT_NEAR(back.z, 4, 1e-4f);
    // The painter's mapping is the same point with y counted from the top.
    const Vec2 pixel = cam->WorldToPixel().Apply(world.xy());
    EXPECT_NEAR(pixel.x, screen.x, 1e-2f);
    // Screen y counts from the bottom, so y = 3 in a picture 1080 high is pixel row 1077.
    EXPECT_NEAR(pixel.y, c.height - screen.y, 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip,
                         ::testing::Values(CameraCase{{0, 0, -10}, 5, 1920, 1080},
                                           CameraCase{{12.5f, -3, -10}, 8, 1280, 720},
                                           CameraCase{{-40, 7, -2}, 2.5f, 300, 800}));

// Even-odd test written independently of the confiner, and a grid of points over the view.
bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
  // A ray from p towards +x flips the flag at each edge it crosses, so an odd number of crossings
  // means inside. j trails i and starts at the last vertex, which closes the outline.
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // A vertex exactly at p.y counts as below, so a crossing there is not counted twice.
    // Horizontal edges fail this test, which also keeps the division from having a zero divisor.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside;
}

::testing::AssertionResult ViewInside(const std::vector<Vec2>& poly, Vec2 centre, Vec2 half) {
  // The 11 × 11 sample grid is drawn in by eps, because a confined view may touch the outline and
  // rounding could put a border point outside. With a half height of 8 the samples reach 7.998
  // from the centre.
  const float eps = 2e-3f;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) {
      const Vec2 p{centre.x - half.x + eps + (2 * (half.x - eps)) * i / 10.f,
                   centre.y - half.y + eps + (2 * (half.y - eps)) * j / 10.f};
      if (!InsidePolygon(poly, p))
        return ::testing::AssertionFailure() << "view point (" << p.x << ", " << p.y << ") of the view at ("
                                             << centre.x << ", " << centre.y << ") is outside";
    }
  return ::testing::AssertionSuccess();
}

struct FollowFixture : ::testing::Test {
  Scene scene;
  Camera* camera = nullptr;
  FollowCamera* follow = nullptr;
  SceneObject* target = nullptr;
  SceneObject* level = nullptr;

  void SetUp() override {
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->SetPixelSize(1600, 900);  // 16:9: a view of size 8 is 28.4 × 16 units
    SceneObject* v = scene.CreateObject("Follow");
    follow = v->AddComponent<FollowCamera>();
    follow->orthographicSize = 8;
    // Without damping one update reaches the goal, so tests can compare positions after a single
    // Step.
    follow->xDamping = follow->yDamping = 0;
    target = scene.CreateObject("Head");
    follow->SetTarget(&target->transform());
    level = scene.CreateObject("Level");
  }
  // The target must move before the update that reads it. No scene frame runs here, so dt is the
  // only time the follow camera sees; at the default 0.02, a move of 1.2 per step means 60 units
  // per second.
  Vec2 Step(Vec2 targetAt, float dt = 0.02f) {
    target->transform().SetPosition(targetAt);
    follow->UpdateCamera(*camera, dt);
    return camera->transform().position().xy();
  }
};

TEST_F(FollowFixture, ViewStaysInsidePolygonWithTargetAtEachCorner) {
  // The arms of the L are 30 wide and 18 high, which leaves a 28.4 × 16 view only about 1.6 and 2
  // units of play.
  const std::vector<std::vector<Vec2>> polygons = {
      // a slanted convex level outline
      {{-40, -10}, {35, -14}, {60, 5}, {45, 30}, {-30, 26}},
      // an L-shaped (concave) outline, clockwise
      {{0, 0}, {0, 40}, {30, 40}, {30, 18}, {80, 18}, {80, 0}},
  };
  for (const auto& poly : polygons) {
    follow->SetConfiningShape(level, poly);
    for (Vec2 corner : poly) {
      const Vec2 at = Step(corner);
      EXPECT_TRUE(ViewInside(poly, at, camera->halfExtents())) << "target at (" << corner.x << ", " << corner.y << ")";
      EXPECT_EQ(follow->transform().position().xy(), at);
    }
  }
}

TEST_F(FollowFixture, FollowsFreelyWhereTheViewFits) {
  follow->SetConfiningShape(level, {{-100, -50}, {100, -50}, {100, 50}, {-100, 50}});
  EXPECT_EQ(Step({12, -7}), Vec2(12, -7));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
}

TEST_F(FollowFixture, CentresOnPolygonWhereItIsSmallerThanTheView) {
  // 20 units wide (view is 28.4) but 100 high: x is centred, y still follows and is confined.
  const std::vector<Vec2> tall = {{10, 0}, {30, 0}, {30, 100}, {10, 100}};
  follow->SetConfiningShape(level, tall);
  // The target's x of 29 has no effect: the centre is (10 + 30) / 2 = 20.
  Vec2 at = Step({29, 50});
  EXPECT_FLOAT_EQ(at.x, 20);
  EXPECT_FLOAT_EQ(at.y, 50);
  at = Step({11, 99});
  EXPECT_FLOAT_EQ(at.x, 20);
  EXPECT_NEAR(at.y, 92, 1e-3f);  // top edge 100 minus the half height 8
}

// The half width is 8 * 1600 / 900 = 14.222, so the right edge at 20 stops the camera at 5.778.
// Moving the level by 50 puts that edge at 70, but the limit becomes 55.778 only once the cache is
// invalidated.
TEST_F(FollowFixture, CachedPathFollowsTheLevelOnlyAfterInvalidate) {
  follow->SetConfiningShape(level, {{-20, -10}, {20, -10}, {20, 10}, {-20, 10}});
  EXPECT_NEAR(Step({100, 0}).x, 20 - 14.222f, 1e-2f);
  level->transform().SetPosition(Vec2{50, 0});
  EXPECT_NEAR(Step({100, 0}).x, 20 - 14.222f, 1e-2f) << "the old outline is still cached";
  follow->InvalidateCache();
  EXPECT_NEAR(Step({100, 0}).x, 70 - 14.222f, 1e-2f);
}

TEST_F(FollowFixture, DampingMovesPartWayPerAxis) {
  Step({0, 0});  // the first update jumps to the target
  follow->xDamping = 0;
  follow->yDamping = 1;
  // One update must show both behaviours: x arrives at once while y covers just part of the way.
  const Vec2 at = Step({10, 10}, 0.1f);
  EXPECT_FLOAT_EQ(at.x, 10);
  EXPECT_GT(at.y, 0.5f);
  EXPECT_LT(at.y, 9.5f);
  float y = at.y;
  for (int i = 0; i < 30; ++i) y = Step({10, 10}, 0.1f).y;  // 3 s later it has caught up
  EXPECT_NEAR(y, 10, 1e-3f);
}

// The scene's framing: slow camera, a margin, a close zoom at rest that widens with speed.
struct FramingFixture : FollowFixture {
  // The base SetUp has to run first, since it creates follow and level. The outline is far larger
  // than the distances travelled in these tests, so confinement does not affect the framing they
  // measure.
  void SetUp() override {
    FollowFixture::SetUp();
    follow->xDamping = follow->yDamping = 0.6f;
    follow->margin = 0.28f;
    follow->closeZoom = 0.55f;
    follow->wideZoom = 1.1f;
    follow->wideSpeed = 22;
    follow->lookAheadTime = 0.3f;
    follow->SetConfiningShape(level, {{-500, -500}, {500, -500}, {500, 500}, {-500, 500}});
  }
  // Where the target is on the view, in half sizes from the centre.
  Vec2 OnView() const {
    // 0 is the centre and ±1 the edge of the view; a negative x puts the target left of the
    // centre. Dividing by the current half size keeps the measure valid while the zoom changes.
    const Vec2 rel = target->transform().position().xy() - camera->transform().position().xy();
    const Vec2 half = camera->halfExtents();
    return {rel.x / half.x, rel.y / half.y};
  }
};

TEST_F(FramingFixture, ABlastNeverCarriesTheTargetPastTheMargins) {
  Step({0, 0});
  // A blast: 60 units per second up and to the left, then a sudden stop and a fall to the right.
  Vec2 p{0, 0};
  float worst = 0;
  for (int i = 0; i < 60; ++i) {
    p += Vec2{-1.2f, 1.2f};
    Step(p);
    // The peak is taken after every step, since a brief overshoot would not show in the final
    // position.
    worst = std::max({worst, std::fabs(OnView().x), std::fabs(OnView().y)});
  }
  for (int i = 0; i < 60; ++i) {
    p += Vec2{0.9f, -0.5f};
    Step(p);
    worst = std::max({worst, std::fabs(OnView().x), std::fabs(OnView().y)});
  }
  // A margin of 0.28 leaves the target 0.72 of the half view on either side of the centre.
  EXPECT_LE(worst, 1 - 0.28f + 1e-3f);
  EXPECT_GT(worst, 0.3f) << "the damped camera lags and leads, it is not glued to the target";
}

TEST_F(FramingFixture, ZoomReadsTheFigureAtRestWidensWithSpeedAndLeadsTheMotion) {
  Step({0, 0});
  EXPECT_NEAR(camera->orthographicSize, 8 * 0.55f, 1e-4f) << "the figure at rest is shown large";
  Vec2 p{0, 0};
  for (int i = 0; i < 150; ++i) {  // 3 s at 30 units per second to the right
    p += Vec2{0.6f, 0};
    Step(p);
  }
  // 30 units per second is above wideSpeed 22, so the zoom reaches its full wide value, 8.8
  // instead of 4.4.
  EXPECT_NEAR(camera->orthographicSize, 8 * 1.1f, 0.05f);
  EXPECT_LT(OnView().x, -0.1f) << "the view leads: more room ahead of the target than behind it";
  for (int i = 0; i < 200; ++i) Step(p);  // it stops
  EXPECT_NEAR(camera->orthographicSize, 8 * 0.55f, 0.05f);
  EXPECT_NEAR(OnView().x, 0, 0.02f);
  EXPECT_FLOAT_EQ(follow->orthographicSize, 8) << "the size the game set is left alone";
}

TEST_F(FramingFixture, ThePlayerLooksAroundWithinLimitsAndTheAnchorPlacesTheTarget) {
  const Vec2 still{10, 5};
  // Two seconds at rest let the zoom settle at its close value, which the player's limits below
  // multiply.
  for (int i = 0; i < 100; ++i) Step(still);
  follow->LookAround(100, {0, 0});
  Step(still);
  EXPECT_NEAR(camera->orthographicSize, 8 * 0.55f * FollowCamera::playerZoomMax, 1e-3f);
  follow->LookAround(0.0001f, {1000, -1000});
  Step(still);
  EXPECT_NEAR(camera->orthographicSize, 8 * 0.55f * FollowCamera::playerZoomMin, 1e-3f);
  EXPECT_LE(std::fabs(OnView().x), 1.f) << "however far the player pans, the target stays in view";
  EXPECT_LE(std::fabs(OnView().y), 1.f);
  // The player's zoom and pan must be cleared first, or they would add to the offset measured for
  // the anchor.
  follow->ResetLookAround();
  follow->screenAnchor = {-0.6f, 0};
  for (int i = 0; i < 100; ++i) Step(still);
  EXPECT_NEAR(OnView().x, -0.6f, 0.01f);
  EXPECT_NEAR(OnView().y, 0, 0.01f);
}

TEST(ConfinerTest, FewerThanThreePointsDoNotConfine) {
  Confiner c;
  c.SetPath({{0, 0}, {1, 1}});
  EXPECT_TRUE(c.empty());
  EXPECT_EQ(c.Confine({500, -3}, {10, 5}), Vec2(500, -3));
}

}  // namespace
}  // namespace hurtle
