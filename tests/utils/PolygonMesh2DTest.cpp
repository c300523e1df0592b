#include <filesystem>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/Utils/PolygonMesh2D.h"
#include "Scripts/Utils/Undrawn.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshPatterns.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "tests/render/OffscreenHarness.h"
#include "tests/utils/UtilsFixture.h"

using namespace hurtle;

namespace {

class PolygonMesh2DTest : public UtilsTest {
 protected:
  void SetUp() override {
    UtilsTest::SetUp();
    // The grounds' patterns are the game's own pictures.
    std::filesystem::create_directories(assetsDir + "/art");
    std::filesystem::copy(std::string(HURTLE_SOURCE_DIR) + "/assets/art/grounds", assetsDir + "/art/grounds");
  }
};

std::string Ground(const std::string& path, bool colorCollider, bool withRenderer, const std::string& extra = "",
                   Vec2 at = {}) {
  return fmt::format(R"({{"name": "Ground", "position": [{}, {}], "components": [
      {{"type": "PolygonCollider", "paths": [{}]{}}},
      {{"type": "PolygonMesh2D", "_colorCollider": {}, "_zPosition": -0.5}}{}]}})",
                     at.x, at.y, path, extra, colorCollider ? "true" : "false",
                     withRenderer ? R"(, {"type": "MeshRenderer", "color": [1, 0, 0, 1]})" : "");
}

const char* const kBox = "[[1, 1], [5, 1], [5, 3], [1, 3]]";

TEST_F(PolygonMesh2DTest, BuildsTheColliderOutlineWithUvFromTheBoundsSize) {
  test::OffscreenHarness h;
  SceneObject* ground = Spawn(h.scene, Ground(kBox, true, true));
  h.Frame();
  const Mesh* mesh = ground->GetComponent<MeshRenderer>()->mesh().get();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertices, (std::vector<Vec3>{{1, 1, -0.5f}, {5, 1, -0.5f}, {5, 3, -0.5f}, {1, 3, -0.5f}}));
  EXPECT_EQ(mesh->triangles, (std::vector<int>{3, 2, 1, 1, 0, 3}));
  // The bounds are 4 × 2; coordinates are divided by that and not shifted to the corner (1, 1).
  EXPECT_EQ(mesh->uv, (std::vector<Vec2>{{0.25f, 0.5f}, {1.25f, 0.5f}, {1.25f, 1.5f}, {0.25f, 1.5f}}));
  EXPECT_EQ(mesh->boundsMin(), Vec2(1, 1));
  EXPECT_EQ(mesh->boundsMax(), Vec2(5, 3));
  EXPECT_TRUE(mesh->IsValid());
}

TEST_F(PolygonMesh2DTest, BuildsOnlyWithColorColliderOn) {
  struct Case {
    bool colorCollider, withRenderer;
  };
  for (const Case c : {Case{false, true}, Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(fmt::format("_colorCollider {}, MeshRenderer in the template {}", c.colorCollider, c.withRenderer));
    test::OffscreenHarness h;
    SceneObject* ground = Spawn(h.scene, Ground(kBox, c.colorCollider, c.withRenderer));
    h.Frame();
    const MeshRenderer* renderer = ground->GetComponent<MeshRenderer>();
    if (!c.colorCollider) {
      EXPECT_EQ(renderer != nullptr, c.withRenderer) << "no drawer is added for a mesh that is not built";
      if (renderer) {
        EXPECT_EQ(renderer->mesh(), nullptr);
      }
      EXPECT_EQ(h.renderer->drawnRenderables(), c.withRenderer ? 1 : 0);
    } else {
      ASSERT_NE(renderer, nullptr) << "the mesh needs a drawer to be seen";
      ASSERT_NE(renderer->mesh(), nullptr);
      EXPECT_EQ(renderer->mesh()->triangles.size(), 6u);
    }
  }
}

// The promise of the component: what the player sees filled is where bodies collide. A concave
// outline (a comb) with a collider offset, sampled away from every edge.
TEST_F(PolygonMesh2DTest, FilledPixelsAreExactlyTheColliderArea) {
  test::OffscreenHarness h(200, 100, 5);  // 10 pixels per unit, x -10..10, y -5..5
  PhysicsWorld::Of(h.scene);
  SceneObject* ground = Spawn(h.scene, Ground("[[0, 0], [7, 0], [7, 3], [6, 3], [6, 1], [5, 1], [5, 3], [4, 3], [4, 1], "
                                              "[3, 1], [3, 3], [2, 3], [2, 1], [1, 1], [1, 3], [0, 3]]",
                                              true, true, R"(, "offset": [0.5, 0])", {-8, -4}));
  h.Frame();
  const PolygonCollider* collider = ground->GetComponent<PolygonCollider>();
  int inside = 0, outside = 0;
  for (float y = -4.75f; y < 5; y += 0.5f) {
    for (float x = -9.75f; x < 10; x += 0.5f) {
      const Rgba p = h.At(static_cast<int>((x + 10) * 10), static_cast<int>((5 - y) * 10));
      const bool solid = collider->OverlapPoint({x, y});
      (solid ? inside : outside)++;
      EXPECT_EQ(p.r > 128 && p.g < 64 && p.b < 64, solid) << "at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(inside, 15 * 4);  // 15 square units, four samples each
  EXPECT_GT(outside, 0);
}

std::string DressedGround(const std::string& path, const std::string& fill, const std::string& edge) {
  return fmt::format(R"({{"name": "Ground", "components": [
      {{"type": "PolygonCollider", "paths": [{}]}},
      {{"type": "PolygonMesh2D", "_colorCollider": true, "_zPosition": 0, "_fillPattern": "{}", "_edgeStyle": "{}",
        "_edgeColor": [0, 1, 0, 1]}},
      {{"type": "MeshRenderer", "color": [1, 0, 0, 1], "sortingOrder": 3}}]}})",
                     path, fill, edge);
}

// A step down to the right: two upward sides (y 3 from x 0 to 4, y 1 from 6 to 9) and a slope of
// 45° between them, under a steep wall on the left; the edge strip follows the upward sides and the
// slope, never the walls or the bottom, whichever way the outline runs.
TEST_F(PolygonMesh2DTest, TheEdgeStripFollowsTheUpwardSidesOnly) {
  const std::string clockwise = "[[0, -2], [0, 3], [4, 3], [6, 1], [9, 1], [9, -2]]";
  const std::string counterclockwise = "[[9, -2], [9, 1], [6, 1], [4, 3], [0, 3], [0, -2]]";
  for (const std::string& path : {clockwise, counterclockwise}) {
    SCOPED_TRACE(path);
    test::OffscreenHarness h;
    SceneObject* ground = Spawn(h.scene, DressedGround(path, "Soil", "Grass"));
    h.Frame();
    SceneObject* edge = ground->Find("Edge");
    ASSERT_NE(edge, nullptr);
    const MeshRenderer* strip = edge->GetComponent<MeshRenderer>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->sortingOrder, 4) << "drawn just over the fill";
    EXPECT_EQ(strip->color, Color(0, 1, 0, 1));
    const Mesh& mesh = *strip->mesh();
    ASSERT_TRUE(mesh.IsValid());
    EXPECT_EQ(mesh.triangles.size(), 3u * 2 * 3) << "one quad per upward side";
    const float depth = MeshPatterns::kEdgeDepth, above = MeshPatterns::kEdgeAbove;
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 2) {
      const Vec2 bottom = mesh.vertices[i].xy(), top = mesh.vertices[i + 1].xy();
      EXPECT_EQ(bottom.x, top.x);
      EXPECT_NEAR(top.y - bottom.y, depth + above, 1e-5f);
      // Each pair straddles a corner of the top: (0, 3), (4, 3), (6, 1) or (9, 1).
      const Vec2 corner{top.x, top.y - above};
      EXPECT_TRUE(corner == Vec2(0, 3) || corner == Vec2(4, 3) || corner == Vec2(6, 1) || corner == Vec2(9, 1))
          << corner.x << ", " << corner.y;
      EXPECT_EQ(mesh.uv[i].y, 0.f);
      EXPECT_EQ(mesh.uv[i + 1].y, 1.f);
    }
    EXPECT_EQ(mesh.boundsMin(), Vec2(0, 1 - depth));
    EXPECT_EQ(mesh.boundsMax(), Vec2(9, 3 + above));
    // Flat tops line up with their neighbours: the picture runs with x along them.
    EXPECT_NEAR(std::abs(mesh.uv.back().x - mesh.uv.front().x), (4 + 2 * std::sqrt(2.f) + 3) / MeshPatterns::kEdgeTile,
                1e-4f);
    // The collider is untouched by the dressing.
    EXPECT_EQ(ground->GetComponent<PolygonCollider>()->pathCount(), 1u);
  }
}

// A game that is never drawn gets the same ground objects and meshes, without their pictures.
TEST_F(PolygonMesh2DTest, TheNeverDrawnGameBuildsTheSameStripWithoutItsPicture) {
  const std::string path = "[[0, -2], [0, 3], [4, 3], [6, 1], [9, 1], [9, -2]]";
  std::vector<Vec3> vertices[2];
  std::vector<int> triangles[2];
  for (bool undrawn : {false, true}) {
    SCOPED_TRACE(undrawn ? "never drawn" : "drawn");
    test::OffscreenHarness h;
    Undrawn::game = undrawn;
    SceneObject* ground = Spawn(h.scene, DressedGround(path, "Soil", "Grass"));
    h.Frame();
    Undrawn::game = false;
    SceneObject* edge = ground->Find("Edge");
    ASSERT_NE(edge, nullptr);
    const MeshRenderer* strip = edge->GetComponent<MeshRenderer>();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->mesh(), nullptr);
    EXPECT_EQ(strip->texture == nullptr, undrawn);
    EXPECT_EQ(ground->GetComponent<MeshRenderer>()->texture == nullptr, undrawn);
    vertices[undrawn] = strip->mesh()->vertices;
    triangles[undrawn] = strip->mesh()->triangles;
  }
  EXPECT_EQ(vertices[0], vertices[1]);
  EXPECT_EQ(triangles[0], triangles[1]);
}

TEST_F(PolygonMesh2DTest, TheFillRepeatsItsPatternAndAnUnknownStyleIsLeftOut) {
  test::OffscreenHarness h;
  SceneObject* ground = Spawn(h.scene, DressedGround(kBox, "Stone", "Moss"));
  h.Frame();
  const MeshRenderer* fill = ground->GetComponent<MeshRenderer>();
  ASSERT_NE(fill->texture, nullptr);
  EXPECT_EQ(fill->texture, MeshPatterns::Fill("Stone")) << "one picture per pattern for the whole run";
  EXPECT_EQ(fill->tileSize, Vec2(MeshPatterns::kFillTile, MeshPatterns::kFillTile));
  EXPECT_EQ(ground->Find("Edge"), nullptr);
  EXPECT_NE(Logged("no edge style \"Moss\""), "");
  EXPECT_EQ(MeshPatterns::Fill("Moss"), nullptr);
  EXPECT_EQ(MeshPatterns::Fill(""), nullptr);
}

// Drawn, the dressed ground covers its collider: the fill's pattern (red-tinted grey, never the
// background, seams included) inside, the green edge along the top, open air a little above it.
TEST_F(PolygonMesh2DTest, TheDressedGroundIsDrawnOverItsWholeArea) {
  test::OffscreenHarness h(200, 100, 5);  // 10 pixels per unit, x -10..10, y -5..5
  Spawn(h.scene, DressedGround("[[-9, -5], [-9, 2], [9, 2], [9, -5]]", "Soil", "Sand"));
  h.Frame();
  for (int y = 40; y < 100; y += 3) {
    for (int x = 12; x < 188; x += 3) {
      const Rgba p = h.At(x, y);
      ASSERT_TRUE(p.r > 100 && p.g < 40 && p.b < 40) << "fill at pixel " << x << ", " << y;
    }
  }
  for (int x = 12; x < 188; x += 7) {
    const Rgba p = h.At(x, 31);  // 0.15 below the top
    EXPECT_TRUE(p.g > 100 && p.r < 40) << "edge at pixel " << x;
    EXPECT_TRUE(h.IsBackground(x, 26)) << "air 0.35 above the top at pixel " << x;
  }
}

}  // namespace
