// The window game's front cover: the game logic still opens on the levels menu, the cover lies
// over it until Play, and the click on Play goes no further than the cover.
#include <gtest/gtest.h>

#include "Scripts/Menu/TitleScreen.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

class TitleScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
  }
};

TEST_F(TitleScreenTest, TheGameOpensOnTheLevelsMenuWithTheCoverPutAway) {
  EXPECT_FALSE(Active("Canvases/Title"));
  EXPECT_TRUE(Active("Canvases/LevelsMenu"));
  ASSERT_TRUE(TitleScreen::ShowIn(scene()));
  Frame();
  EXPECT_TRUE(Active("Canvases/Title"));
  EXPECT_TRUE(Active("Canvases/LevelsMenu")) << "the cover lies over the menu, which stays open";
  EXPECT_EQ(Navigation::TopWindow(scene()), Find("Canvases/Title").GetComponent<Canvas>())
      << "the keys work the cover, not the menu under it";
}

TEST_F(TitleScreenTest, PlayByClickOrKeyTakesTheCoverAwayAndNothingElse) {
  enum class Way { Click, Escape };
  for (const Way way : {Way::Click, Way::Escape}) {
    SCOPED_TRACE(way == Way::Click ? "click" : "Escape");
    ASSERT_TRUE(TitleScreen::ShowIn(scene()));
    Frame();
    SceneObject& play = Find("Canvases/Title/Play");
    const Vec2 at = play.GetComponent<UiRect>()->ScreenCenter();
    EventSystem* events = scene().GetService<EventSystem>();
    ASSERT_NE(events, nullptr);
    Graphic* top = events->RaycastTop(scene(), at);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(EventSystem::HandlerObject(&top->object()), &play) << "Play is on top where it lies";
    Input& in = host->input();
    if (way == Way::Click) {
      in.InjectMouseMove(at);
      in.InjectMouseButton(true, at);
      Frame();
      in.InjectMouseButton(false, at);
      Frame();
    } else {
      in.InjectKey(Input::ScancodeFromName("Escape"), true);
      Frame();
      in.InjectKey(Input::ScancodeFromName("Escape"), false);
      Frame();
    }
    EXPECT_FALSE(Active("Canvases/Title"));
    EXPECT_TRUE(Active("Canvases/LevelsMenu"));
    EXPECT_FALSE(Active("Canvases/LevelsMenu/BuyLevelsMenu")) << "no purchase question under Play";
    EXPECT_FALSE(Active("Canvases/PauseMenu"));
    // What lies under Play in the levels menu takes no clicks, so a recorded session replayed
    // without the cover clicks nothing either.
    Graphic* under = events->RaycastTop(scene(), at);
    SceneObject* handler = under ? EventSystem::HandlerObject(&under->object()) : nullptr;
    EXPECT_TRUE(!handler || !handler->GetComponent<Selectable>()) << handler->Path();
  }
}

}  // namespace
