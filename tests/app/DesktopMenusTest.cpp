// The windows without a mouse, driven on the real scene: Escape closes the top window or opens the
// pause window, the arrows move a focus that Enter presses, a controller does the same with its
// d-pad, A and B, Quit ends the game, and a click on an entry out of reach says what is missing.
#include <gtest/gtest.h>

#include <string>

#include "app/GameHost.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "tests/app/DriverFixture.h"

using namespace hurtle;

namespace {

const std::string kPause = "Canvases/PauseMenu";
const std::string kQuestion = "Canvases/LevelsMenu/BuyLevelsMenu";

class DesktopMenus : public DriverFixture {
 protected:
  void SetUp() override {
    DriverFixture::SetUp();
    Ok("store set PlayerCoins int 500");
    Ok("restart");
    Ok("frames 2");
  }
  bool Active(const std::string& path) {
    SceneObject* o = session->host().scene().Find(path);
    return o && o->activeInHierarchy();
  }
  void Key(const std::string& name) {
    Ok("key down " + name);
    Ok("frames 1");
    Ok("key up " + name);
    Ok("frames 1");
  }
  void Button(ControllerButton b) {
    Input& in = session->host().input();
    in.InjectControllerButton(7, b, true);
    Ok("frames 1");
    in.InjectControllerButton(7, b, false);
    Ok("frames 1");
  }
  std::string Focused() {
    const Navigation* nav = session->host().scene().GetService<Navigation>();
    const Selectable* s = nav ? nav->focused() : nullptr;
    return s ? s->object().Path() : "";
  }
};

TEST_F(DesktopMenus, EscapeOpensThePauseWindowOverTheListAndClosesIt) {
  ASSERT_TRUE(Active("Canvases/LevelsMenu"));
  Key("Escape");
  EXPECT_TRUE(Active(kPause));
  EXPECT_EQ(session->host().scene().time().timeScale(), 0);
  Key("Escape");
  EXPECT_FALSE(Active(kPause));
  EXPECT_EQ(session->host().scene().time().timeScale(), 1);
  EXPECT_TRUE(Active("Canvases/LevelsMenu"));
}

TEST_F(DesktopMenus, EscapeAnswersAQuestionNoAndLeavesTheListOpen) {
  Ok("click Canvases/LevelsMenu/Panel/Grid/Level01");
  ASSERT_TRUE(Active(kQuestion));
  Key("Escape");
  EXPECT_FALSE(Active(kQuestion));
  EXPECT_FALSE(Active(kPause));
  EXPECT_TRUE(Active("Canvases/LevelsMenu"));
  EXPECT_EQ(Ok("store get PlayerCoins")["value"], 500);
}

TEST_F(DesktopMenus, ArrowsMoveTheFocusAndEnterPressesIt) {
  Ok("click Canvases/LevelsMenu/Panel/Grid/Level01");
  ASSERT_TRUE(Active(kQuestion));
  EXPECT_EQ(Focused(), "");
  Key("Right");  // the first arrow shows the focus on the window's first button
  EXPECT_EQ(Focused(), "Canvases/LevelsMenu/BuyLevelsMenu/Dialog/Yes");
  Key("Right");
  EXPECT_EQ(Focused(), "Canvases/LevelsMenu/BuyLevelsMenu/Dialog/No");
  Key("Right");  // nothing further right: the focus stays
  EXPECT_EQ(Focused(), "Canvases/LevelsMenu/BuyLevelsMenu/Dialog/No");
  Key("Left");
  Key("Return");  // Yes: level 1 is bought
  EXPECT_FALSE(Active(kQuestion));
  EXPECT_EQ(Ok("store get Level1_sold")["value"], 1);
  EXPECT_EQ(Ok("store get PlayerCoins")["value"], 300);
}

TEST_F(DesktopMenus, AControllerWorksTheWindowsWithTheDpadAAndB) {
  session->host().input().InjectControllerAdded(7);
  Button(ControllerButton::B);  // no window of its own over the list: B opens the pause window
  ASSERT_TRUE(Active(kPause));
  Button(ControllerButton::DPadDown);
  ASSERT_NE(Focused(), "");
  EXPECT_EQ(Focused().rfind("Canvases/PauseMenu/", 0), 0u) << Focused();
  Button(ControllerButton::B);
  EXPECT_FALSE(Active(kPause));
  // On a question the d-pad walks to "No" and A presses it.
  Ok("click Canvases/LevelsMenu/Panel/Grid/Level01");
  ASSERT_TRUE(Active(kQuestion));
  Button(ControllerButton::DPadRight);
  Button(ControllerButton::DPadRight);
  EXPECT_EQ(Focused(), "Canvases/LevelsMenu/BuyLevelsMenu/Dialog/No");
  Button(ControllerButton::A);
  EXPECT_FALSE(Active(kQuestion));
  EXPECT_EQ(Ok("store get PlayerCoins")["value"], 500);
}

TEST_F(DesktopMenus, QuitInThePauseWindowEndsTheGame) {
  Key("Escape");
  ASSERT_TRUE(Active(kPause));
  EXPECT_FALSE(Services::Quit().requested());
  Ok("click Canvases/PauseMenu/Dialog/Quit");
  EXPECT_TRUE(Services::Quit().requested());
  Services::Quit().Reset();
}

TEST_F(DesktopMenus, AClickOutOfReachSaysHowManyCoinsAreMissing) {
  Ok("click Canvases/LevelsMenu/Panel/Grid/Level03");  // 800 coins; the balance is 500
  EXPECT_FALSE(Active(kQuestion));
  EXPECT_TRUE(Active("Canvases/Notice/Box"));
  EXPECT_EQ(Ok("text Canvases/Notice/Box/Text")["text"], "You need 300 more coins");
  Ok("seconds 5");
  EXPECT_FALSE(Active("Canvases/Notice/Box"));
}

TEST_F(DesktopMenus, TheDrivingHintAndButtonsStepAsideDuringAPushAndComeBackAfter) {
  std::string error;
  ASSERT_TRUE(session->Choose(0, 2, 0, false, error)) << error;  // the buggy: on-screen buttons
  Ok("frames 2");
  const std::string v = "Canvases/VehicleButtons/";
  ASSERT_TRUE(Active(v + "Forward"));
  auto& hint = *session->host().scene().Find(v + "Hint")->GetComponent<TextLabel>();
  auto& forward = *session->host().scene().Find(v + "Forward")->GetComponent<Graphic>();
  const float alpha = forward.color.a;
  EXPECT_TRUE(hint.enabled());
  EXPECT_EQ(hint.text, "Arrow keys or A/D drive, W/S tilt; the first press starts");
  // With a controller plugged in the hint speaks of its d-pad and stick.
  session->host().input().InjectControllerAdded(7);
  Ok("frames 1");
  EXPECT_EQ(hint.text, "D-pad or left stick to drive and tilt; the first press starts");

  Ok("key down Right");
  Ok("frames 10");
  EXPECT_FALSE(hint.enabled());
  EXPECT_LT(forward.color.a, alpha * 0.5f);
  Ok("key up Right");
  ASSERT_EQ(Ok("wait active Canvases/StatisticMenu 30")["timedOut"], false);
  Ok("click Canvases/StatisticMenu/Panel/CloseButton");
  Ok("frames 3");
  EXPECT_TRUE(hint.enabled());
  EXPECT_FLOAT_EQ(forward.color.a, alpha);
}

}  // namespace
