#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/Utils/PolygonMesh2D.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/render/OffscreenHarness.h"
#include "tests/utils/UtilsFixture.h"

using namespace hurtle;

namespace {

class PolygonMesh2DTest : public UtilsTest {};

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

}  // namespace
