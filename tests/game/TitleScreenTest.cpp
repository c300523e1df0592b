// The window game's front cover: the game logic still opens on the levels menu, the cover lies
// over it until Play, and the click on Play goes no further than the cover.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Menu/CataloguePicture.h"
#include "Scripts/Menu/TitleScreen.h"
#include "platform/render/SvgPicture.h"
#include "platform/ui/Image.h"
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

// The levels menu beneath the cover is on show to the game but hidden from the player: its
// pictures are not drawn for the first frame (the start waits for nothing it does not show), then
// one a frame, and whatever is left when Play takes the cover away is drawn before the menu shows.
TEST_F(TitleScreenTest, TheMenuPicturesBeneathTheCoverWaitAndAreAllThereWhenPlayUncoversThem) {
  const auto pictures = Find("Canvases/LevelsMenu").GetComponentsInChildren<CataloguePicture>();
  ASSERT_GE(pictures.size(), 3u);
  const auto drawnCount = [&] {
    return std::count_if(pictures.begin(), pictures.end(), [](const CataloguePicture* p) { return p->drawn(); });
  };
  ASSERT_TRUE(TitleScreen::ShowIn(scene()));
  Frame();
  EXPECT_EQ(drawnCount(), 0) << "the first frame draws only what it shows";
  Frame();
  EXPECT_EQ(drawnCount(), 1);
  Frame();
  EXPECT_EQ(drawnCount(), 2);
  Input& in = host->input();
  in.InjectKey(Input::ScancodeFromName("Escape"), true);
  Frame();
  in.InjectKey(Input::ScancodeFromName("Escape"), false);
  ASSERT_FALSE(Active("Canvases/Title"));
  for (const CataloguePicture* p : pictures) {
    EXPECT_TRUE(p->drawn()) << p->object().Path();
    EXPECT_NE(p->GetComponent<Image>()->sprite, nullptr) << p->object().Path();
  }
}

// The cover's scene is the game's own art, made once when the cover is first shown: later frames
// only move it (the rows slide left and wrap, the wheels turn) and rasterize nothing.
TEST_F(TitleScreenTest, TheSceneIsMadeOnceFromTheGamesPicturesAndThenOnlyMoves) {
  ASSERT_TRUE(TitleScreen::ShowIn(scene()));
  Frame();
  auto* title = Find("Canvases/Title").GetComponent<TitleScreen>();
  ASSERT_TRUE(title->sceneBuilt());
  SceneObject& sky = Find("Canvases/Title/Sky");
  for (const char* gone : {"Sun", "HillFar", "Ground"}) {
    if (SceneObject* o = Find("Canvases/Title").Find(gone)) {
      EXPECT_FALSE(o->activeSelf()) << gone << " gives way to the scene";
    }
  }
  SceneObject* grass = sky.Find("Grass");
  SceneObject* rider = sky.Find("Rider");
  SceneObject* skyPicture = sky.Find("SkyPicture");
  ASSERT_NE(skyPicture, nullptr);
  ASSERT_NE(grass, nullptr);
  ASSERT_NE(rider, nullptr);
  SceneObject* wheel = rider->Find("Wheel");
  ASSERT_NE(wheel, nullptr);
  for (SceneObject* o : {skyPicture, grass, rider, wheel}) EXPECT_NE(o->GetComponent<Image>()->sprite, nullptr) << o->name();

  const float grassX = grass->GetComponent<UiRect>()->anchoredPosition().x;
  const float wheelAngle = wheel->transform().localAngle();
  CataloguePicture::DrawWaiting(scene());  // the menu's pictures beneath, otherwise drawn one a frame
  const auto made = SvgPicture::RasterizedCount();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(SvgPicture::RasterizedCount(), made) << "steady frames make no picture";
  EXPECT_GT(title->sceneTime(), 0.4f);
  const float moved = grassX - grass->GetComponent<UiRect>()->anchoredPosition().x;
  EXPECT_GT(std::abs(moved), 1.f) << "the ground slides by";
  EXPECT_LT(std::abs(moved), 200.f + 1) << "and wraps round within one repetition";
  EXPECT_NE(wheel->transform().localAngle(), wheelAngle) << "the wheels turn";
}

}  // namespace

