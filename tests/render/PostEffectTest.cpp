// The picture effects on the main camera: the shake moves what is drawn (never the camera) and
// dies down in real time; the vignette darkens the edges while time runs slow, and only then.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/render/CameraShake.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Vignette.h"
#include "tests/render/OffscreenHarness.h"

namespace hurtle {
namespace {

using test::ExpectRgb;
using test::OffscreenHarness;

// Columns of the picture's middle row that the white square covers.
std::pair<int, int> SquareColumns(const OffscreenHarness& h) {
  int first = -1, last = -1;
  for (int x = 0; x < 200; ++x)
    if (h.At(x, 50).r > 128) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

TEST(CameraShakeTest, MovesThePictureNotTheCameraAndDiesDown) {
  OffscreenHarness h(200, 100, 5);
  auto* square = h.scene.CreateObject("Square")->AddComponent<SpriteRenderer>();
  square->size = {2, 2};
  auto* shake = h.camera->object().AddComponent<CameraShake>();
  shake->maxOffset = 0.1f;  // up to 10 pixels here
  h.Frame();
  const auto still = SquareColumns(h);
  shake->Kick(1);
  int moved = 0;
  for (int i = 0; i < 20; ++i) {
    h.Frame();
    moved = std::max(moved, std::abs(SquareColumns(h).first - still.first));
    EXPECT_EQ(h.camera->transform().position().xy(), Vec2(0, 0));
    EXPECT_NEAR(h.camera->ScreenToWorldPoint({100, 50, 0}).x, 0, 1e-4f) << "pointer to world is untouched";
  }
  EXPECT_GE(moved, 3);
  EXPECT_LE(moved, 11);
  h.scene.time().SetTimeScale(0);  // a pause does not hold the shake
  for (int i = 0; i < 60; ++i) h.Frame();
  EXPECT_EQ(shake->trauma(), 0);
  EXPECT_EQ(SquareColumns(h), still);
  shake->SetEnabled(false);
  shake->Kick(1);
  EXPECT_EQ(shake->trauma(), 0) << "switched off, blows do not shake";
}

TEST(VignetteTest, StrengthFollowsSlowTimeOnly) {
  Vignette v;
  v.fullAt = 0.2f;
  struct Case {
    float timeScale, strength;
  };
  for (Case c : {Case{1.5f, 0}, Case{1, 0}, Case{0, 0}, Case{0.2f, 1}, Case{0.15f, 1}, Case{0.6f, 0.5f}})
    EXPECT_NEAR(v.StrengthFor(c.timeScale), c.strength, 1e-4f) << c.timeScale;
}

TEST(VignetteTest, DarkensTheCornersAndLeavesTheMiddleWhileTimeIsSlow) {
  OffscreenHarness h(200, 100, 5);
  h.camera->backgroundColor = Color::White();
  auto* v = h.camera->object().AddComponent<Vignette>();
  v->color = Color(0, 0, 0, 0.8f);
  h.Frame();
  ExpectRgb(h.At(1, 1), 255, 255, 255);
  h.scene.time().SetTimeScale(0.15f);
  for (int i = 0; i < 30; ++i) h.Frame();
  EXPECT_GT(v->strength(), 0.95f);
  EXPECT_LT(h.At(1, 1).r, 90) << "a corner";
  EXPECT_LT(h.At(100, 1).r, 200) << "the top edge";
  ExpectRgb(h.At(100, 50), 255, 255, 255);
  h.scene.time().SetTimeScale(1);
  for (int i = 0; i < 60; ++i) h.Frame();
  ExpectRgb(h.At(1, 1), 255, 255, 255);
}

// Time eased back from a slowdown can stay a hair under 1 (the nearest float below it); the
// vignette is then gone, and costs no drawing either.
TEST(VignetteTest, NothingIsDrawnOnceTimeIsAlmostNormal) {
  OffscreenHarness h(200, 100, 5);
  h.camera->backgroundColor = Color::White();
  auto* v = h.camera->object().AddComponent<Vignette>();
  h.scene.time().SetTimeScale(0.15f);
  for (int i = 0; i < 30; ++i) h.Frame();
  ASSERT_GT(v->strength(), 0.95f);
  for (float almost : {std::nextafter(1.f, 0.f), 0.9999f}) {
    h.scene.time().SetTimeScale(almost);
    for (int i = 0; i < 120; ++i) h.Frame();
    EXPECT_EQ(v->strength(), 0) << almost;
    const std::uint64_t before = h.renderer->painter().drawCalls();
    h.Frame();
    EXPECT_EQ(h.renderer->painter().drawCalls(), before) << "no triangle for the vignette at " << almost;
    ExpectRgb(h.At(1, 1), 255, 255, 255, 0);
  }
}

}  // namespace
}  // namespace hurtle
