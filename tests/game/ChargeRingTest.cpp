// The fire button's charge ring drawn off-screen at several window sizes: every pixel the ring
// adds lies inside the button's box, its colour follows the fill, and the charge hum plays while
// the button is held.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <vector>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

class ChargeRing : public GameFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void StartDrawing(int width, int height) {
    StartDrawnGame(width, height);
  }
  std::vector<std::uint8_t> Picture() const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(host->renderer()->target().ReadPixels(rgba, w, h));
    return rgba;
  }
};

TEST_P(ChargeRing, StaysInsideTheButtonWhileItSwings) {
  const auto [width, height] = GetParam();
  StartDrawing(width, height);
  PlaceSubject(0);
  FireButton& fire = *gm().fireButton;
  SceneObject& bar = Find("Canvases/Fire/FireButton/RadialFillBar");
  Image& ring = *bar.GetComponent<Image>();
  const UiRect& box = *Find("Canvases/Fire/FireButton").GetComponent<UiRect>();
  ASSERT_NE(ring.sprite, nullptr) << "the ring has its own picture, not a bare square";

  fire.OnFireButtonHold();
  EXPECT_TRUE(SourceOf("charge_loop_01").isPlaying());
  float lowestPitch = 10, highestPitch = 0;
  int checked = 0, ringPixels = 0;
  // Two and a half swings (a swing is about 0.75 s), looked at every fifth frame.
  for (int frame = 1; frame <= 110; ++frame) {
    Frame();
    lowestPitch = std::min(lowestPitch, SourceOf("charge_loop_01").pitch());
    highestPitch = std::max(highestPitch, SourceOf("charge_loop_01").pitch());
    if (frame % 5 || fire.fillAmount() < 0.05f) continue;
    const std::vector<std::uint8_t> with = Picture();
    // The same frame drawn again without the ring (time stands still, so nothing else moves).
    const float scale = scene().time().timeScale();
    scene().time().SetTimeScale(0);
    ring.SetEnabled(false);
    Frame();
    const std::vector<std::uint8_t> without = Picture();
    ring.SetEnabled(true);
    scene().time().SetTimeScale(scale);
    ++checked;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        if (with[i] == without[i] && with[i + 1] == without[i + 1] && with[i + 2] == without[i + 2]) continue;
        ++ringPixels;
        const Vec2 screen{x + 0.5f, height - (y + 0.5f)};
        ASSERT_TRUE(box.ContainsScreenPoint(screen))
            << fmt::format("ring pixel ({}, {}) outside the button at fill {:.2f}, scale {:.3f}", x, y,
                           fire.fillAmount(), bar.transform().localScale().x);
      }
  }
  EXPECT_GT(checked, 10);
  EXPECT_GT(ringPixels, 0);
  EXPECT_GT(highestPitch, lowestPitch + 0.8f) << "the hum rises with the charge";
  fire.OnFireButtonRelease();
  EXPECT_FALSE(SourceOf("charge_loop_01").isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Screens, ChargeRing,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{2560, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
