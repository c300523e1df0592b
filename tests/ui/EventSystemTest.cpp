// Pointer events on interface elements: what is hit, who gets down/up/click, buttons and toggles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

namespace hurtle {
namespace {

using test::ExpectRgb;
using test::UiHarness;

// The middle of the 1920 × 1080 screen, where an element placed at {0, 0} has its centre. Tests
// reach other elements by adding an offset to it.
constexpr Vec2 kCentre{960, 540};

// A game-side component with its own pointer reactions, like a hold button of the game.
struct Recorder : Component, PointerHandler {
  // Calls in the order they arrive, each with its pointer id, so one comparison checks both the
  // order and whose pointer it was. The mouse shows up as -1, a finger as the id it was injected
  // with.
  std::vector<std::string> log;
  void OnPointerDown(const PointerEvent& e) override { log.push_back("down " + std::to_string(e.pointerId)); }
  void OnPointerUp(const PointerEvent& e) override { log.push_back("up " + std::to_string(e.pointerId)); }
  void OnPointerClick(const PointerEvent& e) override { log.push_back("click " + std::to_string(e.pointerId)); }
};

// A fresh 300 × 100 button for each test, with counters fed by its three callbacks. On screen it
// spans x 810 to 1110 and y 490 to 590, so kCentre is on it and {10, 10} is well off it.
struct ButtonFixture : ::testing::Test {
  UiHarness h;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0, downs = 0, ups = 0;
  void SetUp() override {
    image = h.AddImage(&h.canvas->object(), "Button", {0, 0}, {300, 100});
    button = image->object().AddComponent<Button>();
    button->clicked.Add([this] { ++clicks; });
    button->onPointerDown.Add([this] { ++downs; });
    button->onPointerUp.Add([this] { ++ups; });
  }
};

TEST_F(ButtonFixture, ClickNeedsDownAndUpOverTheButton) {
  h.Click(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);

  // Pressed on the button, released elsewhere: up but no click.
  h.input->InjectMouseButton(true, kCentre);
  h.Frame();
  // Read after a frame has handled the press and before the release is injected, while the button
  // is still held.
  EXPECT_TRUE(button->isPressed());
  h.input->InjectMouseMove({10, 10});
  // The move and the release fall in the same frame. The up still goes to the button that took the
  // press, so ups goes from 1 to 2 while clicks stays at 1.
  h.input->InjectMouseButton(false, {10, 10});
  h.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ups, 2);
  EXPECT_FALSE(button->isPressed());

  // Pressed elsewhere, released on the button: nothing.
  h.input->InjectMouseButton(true, {10, 10});
  h.Frame();
  h.input->InjectMouseButton(false, kCentre);
  h.Frame();
  // Still the two presses that began on the button: the first click and the one dragged off it.
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(clicks, 1);

  // A tap that starts and ends between two frames still clicks once.
  h.input->InjectTouch(4, TouchPhase::Began, kCentre);
  h.input->InjectTouch(4, TouchPhase::Ended, kCentre);
  // One frame gets both ends of the touch, so the press must not be lost although no frame ever
  // sees the finger held.
  h.Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonFixture, HoldCallbacksFollowThePointerAndTintShowsThePress) {
  h.input->InjectMouseButton(true, kCentre);
  h.Frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 0);
  EXPECT_EQ(image->tint(), button->pressedColor);
  EXPECT_EQ(image->color, Color::White()) << "the tint does not change the colour game code set";
  // Holding still for some frames must not be taken for a release.
  for (int i = 0; i < 3; ++i) h.Frame();
  EXPECT_EQ(ups, 0);
  h.input->InjectMouseButton(false, kCentre);
  h.Frame();
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(image->tint(), button->highlightedColor) << "released, still under the mouse";
  h.input->InjectMouseMove({10, 10});
  h.Frame();
  h.Frame();
  EXPECT_EQ(image->tint(), button->normalColor);
}

// The tint shows one state, the first that holds of: disabled, pressed, under the mouse, focused.
TEST_F(ButtonFixture, TintShowsTheStrongestStateOfTheButton) {
  struct Case {
    const char* name;
    bool interactable, pressed, hovered, focused;
    // A pointer to the colour member, so the tint is compared with whatever this button has in
    // that field and no colour is written into the test.
    Color Selectable::*expected;
  };
  // Rows with several states on prove the order: the pressed row is also hovered and focused, and
  // the disabled row is hovered and focused too.
  const Case cases[] = {
      {"normal", true, false, false, false, &Selectable::normalColor},
      {"focused", true, false, false, true, &Selectable::selectedColor},
      {"hovered", true, false, true, false, &Selectable::highlightedColor},
      {"hovered and focused", true, false, true, true, &Selectable::highlightedColor},
      {"pressed", true, true, true, true, &Selectable::pressedColor},
      {"disabled", false, false, true, true, &Selectable::disabledColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one button, so each sets its state afresh. Focusing nullptr drops the focus a
    // previous row gave.
    button->SetInteractable(c.interactable);
    Navigation::Of(h.scene)->Focus(c.focused ? button : nullptr);
    h.input->InjectMouseMove(c.hovered ? kCentre : Vec2{10, 10});
    h.Frame();
    // The mouse was put over the button a frame earlier, so the press lands on a button that is
    // already hovered.
    if (c.pressed) h.input->InjectMouseButton(true, kCentre);
    h.Frame();
    EXPECT_EQ(image->tint(), button->*c.expected);
    EXPECT_EQ(button->isHovered(), c.hovered);
    if (c.pressed) {
      // Let go before the next row, or the disabled case would start with the mouse still held
      // down.
      h.input->InjectMouseButton(false, kCentre);
      h.Frame();
    }
  }
  // If these colours were the same as the normal one, the hovered and focused rows would pass with
  // a tint that never changes.
  EXPECT_NE(button->highlightedColor, button->normalColor);
  EXPECT_NE(button->selectedColor, button->normalColor);
}

TEST_F(ButtonFixture, NotInteractableButtonsIgnoreThePointer) {
  button->SetInteractable(false);
  // Read with no frame in between: the disabled tint shows as soon as the flag is set.
  EXPECT_EQ(image->tint(), button->disabledColor);
  h.Click(kCentre);
  // A press made from code is refused as well, not just one from the pointer.
  button->Press();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(ups, 0);
  EXPECT_TRUE(h.events->IsPointerOverInterface(h.scene)) << "it still covers the world";
  button->SetInteractable(true);
  h.Click(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, TopmostElementGetsTheEventAndChildrenPassItToTheirHandler) {
  UiHarness h;
  Image* back = h.AddImage(&h.canvas->object(), "Back", {0, 0}, {400, 400});
  auto* backRec = back->object().AddComponent<Recorder>();
  Canvas* top = h.AddCanvas(5);
  Image* panel = h.AddImage(&top->object(), "Panel", {100, 0}, {200, 200});
  auto* panelRec = panel->object().AddComponent<Recorder>();
  auto* caption = h.AddRect(&panel->object(), "Caption", {0, 0}, {100, 50})->object().AddComponent<TextLabel>();
  caption->text = "OK";

  // The point x 1060, y 540 lies in the caption, the panel and Back. The caption has no handler,
  // so its parent panel gets the events, and Back, which is beneath but no parent of it, gets
  // none.
  h.Click(kCentre + Vec2{100, 0});  // over the caption: the panel handles it
  EXPECT_EQ(panelRec->log, (std::vector<std::string>{"down -1", "up -1", "click -1"}));
  EXPECT_TRUE(backRec->log.empty());
  // At x 810 the point is left of the panel, which starts at 960, but still inside Back, which
  // starts at 760.
  h.Click(kCentre + Vec2{-150, 0});
  EXPECT_EQ(backRec->log.size(), 3u);

  std::vector<Graphic*> hits;
  h.events->RaycastAll(h.scene, kCentre + Vec2{100, 0}, hits);
  // Topmost first: a child comes before its parent, and the canvas of order 5 before the harness's
  // own.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], caption);
  EXPECT_EQ(hits[1], panel);
  EXPECT_EQ(hits[2], back);

  // Both have to be switched off, since the caption would still be hit above a panel that no
  // longer takes the pointer.
  panel->raycastTarget = false;
  caption->raycastTarget = false;
  EXPECT_EQ(h.events->RaycastTop(h.scene, kCentre + Vec2{100, 0}), back);
  top->object().SetActive(false);
  back->object().SetActive(false);
  EXPECT_EQ(h.events->RaycastTop(h.scene, kCentre), nullptr);
}

TEST(EventSystem, EachFingerIsTrackedOnItsOwn) {
  UiHarness h;
  auto* left = h.AddImage(&h.canvas->object(), "Left", {-300, 0}, {200, 200})->object().AddComponent<Recorder>();
  auto* right = h.AddImage(&h.canvas->object(), "Right", {300, 0}, {200, 200})->object().AddComponent<Recorder>();
  h.input->InjectTouch(1, TouchPhase::Began, kCentre + Vec2{-300, 0});
  h.Frame();
  // The second finger goes down while the first is still held, so the two presses overlap and
  // neither may end or take over the other.
  h.input->InjectTouch(2, TouchPhase::Began, kCentre + Vec2{300, 0});
  h.Frame();
  h.input->InjectTouch(1, TouchPhase::Ended, kCentre + Vec2{-300, 0});
  h.Frame();
  h.input->InjectTouch(2, TouchPhase::Ended, kCentre + Vec2{300, 0});
  h.Frame();
  EXPECT_EQ(left->log, (std::vector<std::string>{"down 1", "up 1", "click 1"}));
  EXPECT_EQ(right->log, (std::vector<std::string>{"down 2", "up 2", "click 2"}));
}

TEST(EventSystem, PointerOverInterfaceAndBlockedInput) {
  UiHarness h;
  auto* rec = h.AddImage(&h.canvas->object(), "Panel", {0, 0}, {200, 200})->object().AddComponent<Recorder>();
  h.input->InjectMouseMove(kCentre);
  // Asked straight after the move, with no frame run: the answer follows the injected position.
  EXPECT_TRUE(h.events->IsPointerOverInterface(h.scene));
  h.input->InjectMouseMove({5, 5});
  EXPECT_FALSE(h.events->IsPointerOverInterface(h.scene));
  // The mouse is still at {5, 5}, off the panel, so the next answer comes from the block alone.
  h.events->SetInputBlocked(true);
  EXPECT_TRUE(h.events->IsPointerOverInterface(h.scene)) << "a full-screen overlay covers everything";
  h.Click(kCentre);
  EXPECT_TRUE(rec->log.empty());
  h.events->SetInputBlocked(false);
  h.Click(kCentre);
  // Exactly down, up and click from the second click; nothing from the blocked one is kept and
  // delivered later.
  EXPECT_EQ(rec->log.size(), 3u);
}

TEST(EventSystem, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
  UiHarness h;
  Image* bar = h.AddImage(&h.canvas->object(), "Bar", {0, 0}, {400, 40});
  bar->transform().SetLocalAngle(90);
  // After the quarter turn the bar is 40 wide and 400 high, reaching 200 up from the centre but
  // just 20 to each side. So 150 up hits it and 150 to the right misses.
  EXPECT_EQ(h.events->RaycastTop(h.scene, kCentre + Vec2{0, 150}), bar);
  EXPECT_EQ(h.events->RaycastTop(h.scene, kCentre + Vec2{150, 0}), nullptr);
  bar->transform().SetLocalScale({1, 3, 1});  // 40 wide becomes 120 across x after the turn
  // Half of 120 is 60, so 50 to the side is now inside; before the scaling it would have missed.
  EXPECT_EQ(h.events->RaycastTop(h.scene, kCentre + Vec2{50, 150}), bar);
  h.Frame();
  ExpectRgb(h.AtScreen(kCentre + Vec2{50, 150}), 255, 255, 255);
}

// A window (a canvas with a backdrop over the whole screen) is worked with the keys: the first
// arrow shows a ring around its first button, arrows move it, Enter clicks, Escape presses the
// button marked cancel; with no window the keys stay with the game.
TEST(Navigation, KeysWorkTheTopWindowWithAVisibleFocus) {
  UiHarness h;
  // Press and release get a frame each, so calling it twice with one key makes two separate
  // presses.
  auto key = [&](const char* name) {
    h.input->InjectKey(Input::ScancodeFromName(name), true);
    h.Frame();
    h.input->InjectKey(Input::ScancodeFromName(name), false);
    h.Frame();
  };
  Navigation* nav = h.scene.GetService<Navigation>();
  ASSERT_NE(nav, nullptr);
  int yes = 0, no = 0, game = 0;
  nav->onCancelWithoutWindow = [&](Canvas*) { ++game; };
  // Zero size with anchors from corner to corner stretches it over the canvas, which makes this
  // canvas a window. Its black fill is also what the ring's pixels are told apart from.
  Image* backdrop = h.AddImage(&h.canvas->object(), "Backdrop", {0, 0}, {0, 0}, {0, 0, 0, 1});
  backdrop->rect()->anchorMin = {0, 0};
  backdrop->rect()->anchorMax = {1, 1};
  Button* left = h.AddImage(&h.canvas->object(), "Yes", {-200, 0}, {200, 100})->object().AddComponent<Button>();
  Button* right = h.AddImage(&h.canvas->object(), "No", {200, 0}, {200, 100})->object().AddComponent<Button>();
  right->cancel = true;
  left->clicked.Add([&] { ++yes; });
  right->clicked.Add([&] { ++no; });
  h.Frame();
  EXPECT_EQ(nav->focused(), nullptr);
  // The Yes button's centre is at x 760 and its left edge at 660, so this samples x 654, 6 pixels
  // outside it.
  ExpectRgb(h.AtScreen(kCentre + Vec2{-200 - 100 - 6, 0}), 0, 0, 0);  // no ring yet

  key("Right");
  // Right leads to the left button here: with nothing focused, the arrow just shows the focus and
  // does not move it.
  EXPECT_EQ(nav->focused(), left);
  const Rgba ring = h.AtScreen(kCentre + Vec2{-200 - 100 - 6, 0});  // just outside the button
  EXPECT_GT(ring.r, 200);
  EXPECT_GT(ring.g, 150);
  key("Right");
  EXPECT_EQ(nav->focused(), right);
  key("Left");
  key("Return");
  EXPECT_EQ(yes, 1);
  // The focus is on Yes, yet No is pressed, because Escape looks for the button marked cancel.
  key("Escape");
  EXPECT_EQ(no, 1);
  EXPECT_EQ(game, 0);

  // Without the backdrop this is no window: arrows do nothing, Escape goes to the game.
  backdrop->object().SetActive(false);
  h.Frame();
  key("Right");
  key("Return");
  // Both buttons are still active and clickable, but without a window Enter must not press either.
  EXPECT_EQ(yes, 1);
  key("Escape");
  EXPECT_EQ(no, 1);
  EXPECT_EQ(game, 1);
}

TEST(ToggleTest, ClickFlipsItAndNotifiesWithTheNewValue) {
  UiHarness h;
  Image* box = h.AddImage(&h.canvas->object(), "Sound", {0, 0}, {100, 100});
  Image* check = h.AddImage(&box->object(), "Check", {0, 0}, {60, 60}, Color::Green());
  // The mark lies over the middle of the box; taking no pointer, it lets the clicks land on the
  // box itself.
  check->raycastTarget = false;
  auto* toggle = box->object().AddComponent<Toggle>();
  toggle->graphic = check;
  // Starts it on before the listener is added, so the first click turns it off and the first value
  // seen is false.
  toggle->SetIsOnWithoutNotify(true);
  std::vector<bool> seen;
  toggle->valueChanged.Add([&](bool on) { seen.push_back(on); });

  h.Click(kCentre);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  h.Click(kCentre);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  toggle->SetIsOn(true);  // no change, no notice
  // Skips the listener but still updates the mark, which is why it is hidden below while seen
  // keeps its two entries.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(check->enabled());
  toggle->interactable = false;
  h.Click(kCentre);
  EXPECT_FALSE(toggle->isOn());
}

}  // namespace
}  // namespace hurtle
