// The windows drawn off-screen at the two screen sizes the game is tuned for. The pictures are
// written next to the test binary (menu-<window>-<width>x<height>.png) for a person to look at.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "platform/input/ReferenceScale.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRect.h"
#include "tests/menu/MenuFixture.h"

using namespace hurtle;

namespace {

float ReferenceScaleOf(int width, int height) {
  return ReferenceScale(static_cast<float>(width), static_cast<float>(height));
}

class Layout : public MenuFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // From the next frame on, the scene draws into an off-screen picture of this size.
  OffscreenTarget* DrawOffscreen(int width, int height) {
    std::string error;
    target_ = OffscreenTarget::Create(width, height, error);
    EXPECT_TRUE(target_) << error;
    if (!target_) return nullptr;
    scene->AddService(std::make_unique<Renderer>(*target_));
    EventSystem::Install(*scene);
    return target_.get();
  }
  void TearDown() override {
    MenuFixture::TearDown();  // the scene goes first: its renderer draws into the target
    target_.reset();
  }

 private:
  std::unique_ptr<OffscreenTarget> target_;
};

TEST_P(Layout, ShopWindowsFillTheScreenReadably) {
  const auto [width, height] = GetParam();
  OffscreenTarget* target = DrawOffscreen(width, height);
  ASSERT_NE(target, nullptr);
  for (const char* window : {"LevelsMenu", "VehicleMenu"}) {
    SCOPED_TRACE(window);
    Find("Canvases/LevelsMenu").SetActive(std::string(window) == "LevelsMenu");
    Find("Canvases/VehicleMenu").SetActive(std::string(window) == "VehicleMenu");
    Frames(2);
    const std::string file =
        fmt::format("{}/menu-{}-{}x{}.png", HURTLE_TEST_BINARY_DIR, window, width, height);
    ASSERT_TRUE(target->SavePng(file));

    // The panel sits inside the screen, and the first entry card is drawn at a size a finger hits.
    UiRect* card = Find(fmt::format("Canvases/{}/Panel/Grid/{}00", window,
                                    std::string(window) == "LevelsMenu" ? "Level" : "Vehicle"))
                       .GetComponent<UiRect>();
    const float scale = ReferenceScaleOf(width, height);
    EXPECT_GT(card->size().x * scale, 200.f * scale * 0.99f);
    const Vec2 c = card->ScreenCenter();
    EXPECT_GT(c.x, 0);
    EXPECT_LT(c.x, width);
    EXPECT_GT(c.y, 0);
    EXPECT_LT(c.y, height);
    // Something was drawn: cards, pictures and text make many colours, not one.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < height; y += 23)
      for (int x = 0; x < width; x += 31) colours.insert(target->PixelAt(x, y) >> 8);
    EXPECT_GT(colours.size(), 20u);
  }
}

TEST_P(Layout, DialogsStayInsideTheScreen) {
  const auto [width, height] = GetParam();
  OffscreenTarget* target = DrawOffscreen(width, height);
  ASSERT_NE(target, nullptr);
  Find("Canvases/LevelsMenu/BuyLevelsMenu").SetActive(true);
  for (const char* window : {"LevelsMenu/BuyLevelsMenu", "PauseMenu", "RateMenu", "CheatMenu", "CheckInternetMenu"}) {
    SCOPED_TRACE(window);
    SceneObject& root = Find(std::string("Canvases/") + window);
    root.SetActive(true);
    Frames(2);
    std::string name = window;
    std::replace(name.begin(), name.end(), '/', '-');
    ASSERT_TRUE(target->SavePng(fmt::format("{}/menu-{}-{}x{}.png", HURTLE_TEST_BINARY_DIR, name, width, height)));
    UiRect* dialog = root.Find("Dialog")->GetComponent<UiRect>();
    const Vec2 c = dialog->ScreenCenter();
    const Vec2 half = dialog->size() * ReferenceScaleOf(width, height) * 0.5f;
    EXPECT_GE(c.x - half.x, 0);
    EXPECT_LE(c.x + half.x, width);
    EXPECT_GE(c.y - half.y, 0);
    EXPECT_LE(c.y + half.y, height);
    if (std::string(window) != "LevelsMenu/BuyLevelsMenu") root.SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{2560, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
