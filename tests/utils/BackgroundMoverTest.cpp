#include <gtest/gtest.h>

#include "Scripts/Levels/BackgroundMover.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "tests/render/OffscreenHarness.h"
#include "tests/utils/UtilsFixture.h"

using namespace hurtle;

namespace {

class BackgroundMoverTest : public UtilsTest {};

// Layers of a backdrop follow the camera by their share of its travel from the anchor: a sky (1)
// stays on the screen, a near hill line (0.25) lags behind, a layer at 0 stands in the world.
TEST_F(BackgroundMoverTest, LayersFollowTheCameraByTheirShareOfItsTravel) {
  struct Case {
    float parallax;
    Vec2 expected;
  };
  for (const Case c : {Case{1, {4, 2}}, Case{0.25f, {1, 0.5f}}, Case{0, {0, 0}}}) {
    SCOPED_TRACE(c.parallax);
    test::OffscreenHarness h;
    SceneObject* layer = Spawn(h.scene, R"({"name": "Layer", "position": [3, 3], "components": [
        {"type": "BackgroundMover", "_parallax": )" + std::to_string(c.parallax) + R"(, "_anchor": [10, 0]}]})");
    h.camera->object().transform().SetPosition({14, 2, -10});
    h.scene.RunFrame(0);
    EXPECT_EQ(layer->transform().position().xy(), Vec2(3, 3)) << "a frame of no length leaves it as laid out";
    h.Frame();
    const Vec3 at = layer->transform().position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
    EXPECT_EQ(at.z, 0.f);
  }
}

}  // namespace
