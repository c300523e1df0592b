#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Scripts/Utils/FPSOverlay.h"
#include "tests/ui/UiFixture.h"
#include "tests/utils/UtilsFixture.h"

using namespace hurtle;

namespace {

class FPSOverlayTest : public UtilsTest {};

TEST_F(FPSOverlayTest, LabelReadsAsTheGameShowsIt) {
  EXPECT_EQ(FPSOverlay::FormatLabel(16.6667f, 60.0f, 58.4f, 61.6f), "16.7 ms (60 fps) min:58 max:62");
  EXPECT_EQ(FPSOverlay::FormatLabel(142.857f, 7.0f, 6.9f, 240.2f), "142.9 ms (7 fps) min:7 max:240");
}

// Frames of 1/30 s: the smoothed time starts at a tenth of that (300 fps, the first maximum) and
// settles at 30 fps. After ResetMax game seconds the extremes start again from 60.
TEST_F(FPSOverlayTest, MinAndMaxStartAgainAfterResetMaxGameSeconds) {
  for (float timeScale : {1.0f, 2.0f}) {
    SCOPED_TRACE(::testing::Message() << "time scale " << timeScale);
    test::UiHarness h(1280, 720);
    auto* overlay = h.canvas->object().AddComponent<FPSOverlay>();
    h.scene.time().SetTimeScale(timeScale);
    const double frame = 1.0 / 30.0;
    auto runUntilGameSeconds = [&](double seconds) {
      while (h.scene.time().time() + frame * timeScale < seconds) h.scene.RunFrame(frame);
    };

    runUntilGameSeconds(9.5);
    EXPECT_NEAR(overlay->maxFps, 300, 1);
    EXPECT_NEAR(overlay->minFps, 30, 0.5);
    EXPECT_EQ(overlay->label(), "33.3 ms (30 fps) min:30 max:300");

    runUntilGameSeconds(10.5);
    EXPECT_FLOAT_EQ(overlay->maxFps, 60);
    EXPECT_NEAR(overlay->minFps, 30, 0.5);
    EXPECT_GT(overlay->checkFpsResetTimer, FPSOverlay::ResetMax - 1);
    EXPECT_EQ(overlay->label(), "33.3 ms (30 fps) min:30 max:60");
  }
}

// The label sits at (950, 10), screen height × 2 / 50 pixels high; on a screen too narrow for it
// there it moves left until it fits whole.
TEST_F(FPSOverlayTest, DrawsAFaintLabelNearTheTopThatFitsTheScreen) {
  struct Case {
    int width, height;
    bool atItsPlace;
  };
  for (const Case c : {Case{1920, 1080, true}, Case{1280, 720, false}}) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    test::UiHarness h(c.width, c.height);
    h.canvas->object().AddComponent<FPSOverlay>();
    for (int i = 0; i < 10; ++i) h.scene.RunFrame(1.0 / 60.0);
    const int fontSize = c.height * 2 / 50;
    int left = c.width, right = -1, top = c.height, bottom = -1, brightest = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const Rgba p = h.At(x, y);
        const int level = std::max({p.r, p.g, p.b});
        if (level == 0) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        brightest = std::max(brightest, level);
      }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GE(top, 10);
    EXPECT_LT(bottom, 10 + fontSize * 3 / 2) << "taller than its font size";
    EXPECT_GT(bottom - top, fontSize / 2);
    if (c.atItsPlace) {
      EXPECT_NEAR(left, 950, 4);
    } else {
      EXPECT_LT(left, 950);
    }
    EXPECT_LT(right, c.width - 1) << "the label is cut at the right edge";
    // White at 0.4 alpha over black.
    EXPECT_NEAR(brightest, 102, 3);
  }
}

}  // namespace
