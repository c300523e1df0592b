// The real game scene laid out and drawn off-screen at the window sizes players have: a question
// over a list covers the whole window and keeps the pointer away from what lies under it, and long
// numbers stay on one line inside their boxes. The pictures are written next to the test binary
// (window-<what>-<width>x<height>.png) for a person to look at.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/GameManager.h"
#include "app/GameHost.h"
#include "app/InputEvent.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/ReferenceScale.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "tests/app/DriverFixture.h"

using namespace hurtle;

namespace {

class WindowLayout : public DriverFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The game started again on `coins`, its screen `width` × `height` pixels.
  void StartOn(int coins) {
    Ok(fmt::format("store set PlayerCoins int {}", coins));
    Ok("restart");
    session->Inject(InputEvent::Screen(width(), height()));
    Ok("frames 2");
  }
  int width() const { return GetParam().first; }
  int height() const { return GetParam().second; }
  float scale() const { return ReferenceScale(static_cast<float>(width()), static_cast<float>(height())); }
  Scene& scene() { return session->host().scene(); }
  SceneObject& Find(const std::string& path) {
    SceneObject* o = scene().Find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool Active(const std::string& path) { return Find(path).activeInHierarchy(); }
  template <class T>
  T& At(const std::string& path) {
    T* c = Find(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component at " + path);
    return *c;
  }
  // The rectangle's corners on the screen (pixels, y up).
  static std::pair<Vec2, Vec2> OnScreen(const UiRect& r) {
    return {r.transform().TransformPoint(r.rectMin()), r.transform().TransformPoint(r.rectMax())};
  }
  // A click at a screen pixel (y up), given to the driver in its reference pixels (y down).
  void ClickAt(Vec2 screen) {
    const Vec2 ref{screen.x / scale(), (static_cast<float>(height()) - screen.y) / scale()};
    Ok(fmt::format("pointer down {} {}", ref.x, ref.y));
    Ok("frames 1");
    Ok("pointer up");
    Ok("frames 2");
  }
  // The label's text as last drawn is one line inside its box.
  void ExpectOneLineInside(const TextLabel& label) {
    const Vec2 box = label.rect()->size() * scale();
    const Vec2 drawn = label.drawnPixels();
    ASSERT_GT(drawn.x, 0) << "not drawn";
    EXPECT_LE(drawn.x, box.x + 0.5f) << "wider than its box";
    // One line of the font is about 1.2 times its pixel size high; two would be twice that.
    EXPECT_LT(drawn.y, 1.6f * static_cast<float>(label.drawnFontPixels())) << "wraps";
    EXPECT_GE(label.drawnFontPixels(), 8) << "shrank out of reach";
  }
  void Screenshot(const std::string& what) {
    Ok(fmt::format("screenshot {}/window-{}-{}x{}.png", HURTLE_TEST_BINARY_DIR, what, width(), height()));
  }
};

TEST_P(WindowLayout, AQuestionCoversTheWholeWindowAndNothingBesideItReachesTheList) {
  StartOn(500);
  Ok("click Canvases/LevelsMenu/Panel/Grid/Level01");
  ASSERT_TRUE(Active("Canvases/LevelsMenu/BuyLevelsMenu"));
  Screenshot("question");
  const int levelBefore = session->host().game()->currentLevelIndex;

  // The question is drawn at the screen's scale, once (not again for being nested in the list).
  const auto [dlo, dhi] = OnScreen(At<UiRect>("Canvases/LevelsMenu/BuyLevelsMenu/Dialog"));
  EXPECT_NEAR(dhi.x - dlo.x, 1000 * scale(), 1.f);
  EXPECT_NEAR(dhi.y - dlo.y, 480 * scale(), 1.f);

  // Its backdrop reaches every edge of the window.
  const auto [blo, bhi] = OnScreen(At<UiRect>("Canvases/LevelsMenu/BuyLevelsMenu/Backdrop"));
  EXPECT_LE(blo.x, 0.5f);
  EXPECT_LE(blo.y, 0.5f);
  EXPECT_GE(bhi.x, width() - 0.5f);
  EXPECT_GE(bhi.y, height() - 0.5f);

  // Every point outside the dialog finds the backdrop first: not a card, not the top bar.
  const float w = static_cast<float>(width()), h = static_cast<float>(height());
  const Vec2 card = At<UiRect>("Canvases/LevelsMenu/Panel/Grid/Level00").ScreenCenter();
  const Vec2 pause = At<UiRect>("Canvases/TopControls/PauseButton").ScreenCenter();
  const float midY = (dlo.y + dhi.y) / 2;
  for (Vec2 p : {Vec2{1, 1}, Vec2{w - 2, h - 2}, Vec2{1, h - 2}, Vec2{w - 2, 1}, Vec2{dlo.x - 5, midY},
                 Vec2{dhi.x + 5, midY}, card, pause}) {
    SCOPED_TRACE(fmt::format("point {:.0f},{:.0f}", p.x, p.y));
    Graphic* hit = scene().GetService<EventSystem>()->RaycastTop(scene(), p);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->object(), &Find("Canvases/LevelsMenu/BuyLevelsMenu/Backdrop")) << hit->object().name();
  }

  // A click beside the question starts nothing and opens nothing; the question stays.
  ClickAt(card);
  ClickAt(pause);
  EXPECT_TRUE(Active("Canvases/LevelsMenu/BuyLevelsMenu"));
  EXPECT_TRUE(Active("Canvases/LevelsMenu"));
  EXPECT_FALSE(Active("Canvases/PauseMenu"));
  EXPECT_EQ(session->host().game()->currentLevelIndex, levelBefore);
  // "No" answers it, and the list takes clicks again.
  ClickAt(At<UiRect>("Canvases/LevelsMenu/BuyLevelsMenu/Dialog/No").ScreenCenter());
  EXPECT_FALSE(Active("Canvases/LevelsMenu/BuyLevelsMenu"));
  ClickAt(card);
  EXPECT_FALSE(Active("Canvases/LevelsMenu"));
}

TEST_P(WindowLayout, LongNumbersStayOnOneLineInsideTheirBoxes) {
  StartOn(2147483647);  // ten digits: the largest balance the store holds
  TextLabel& balance = At<TextLabel>("Canvases/TopControls/Coins/Amount");
  TextLabel& longPrice = At<TextLabel>("Canvases/LevelsMenu/Panel/Grid/Level01/Price/Value");
  TextLabel& sixDigits = At<TextLabel>("Canvases/LevelsMenu/Panel/Grid/Level02/Price/Value");
  longPrice.SetText("1234567");
  sixDigits.SetText("102400");
  Screenshot("long-numbers");
  EXPECT_EQ(balance.text, "2147483647");
  for (const TextLabel* label : {&balance, &longPrice, &sixDigits}) {
    SCOPED_TRACE(label->text);
    ExpectOneLineInside(*label);
  }
  // The results window with values far beyond a usual push.
  Find("Canvases/StatisticMenu").SetActive(true);
  const std::string stats = "Canvases/StatisticMenu/Panel/";
  std::vector<TextLabel*> values;
  for (const char* row : {"StrongHits", "Fractures", "AirTime", "Flips", "VehicleBreakings", "Sum"}) {
    values.push_back(&At<TextLabel>(stats + row + "/Value"));
    values.back()->SetText(std::string(row) == "AirTime" ? "12345.67" : "2147483647");
  }
  Screenshot("long-results");
  for (const TextLabel* label : values) {
    SCOPED_TRACE(label->object().parent()->name() + ": " + label->text);
    ExpectOneLineInside(*label);
  }
  Find("Canvases/StatisticMenu").SetActive(false);

  // A short number keeps the designer's size.
  sixDigits.SetText("800");
  Screenshot("short-number");
  EXPECT_EQ(sixDigits.drawnFontPixels(), std::lround(sixDigits.fontSize * scale()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowLayout,
                         ::testing::Values(std::pair{800, 600}, std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{2560, 1080}, std::pair{3840, 2160}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

}  // namespace
