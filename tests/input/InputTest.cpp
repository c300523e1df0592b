// Per-frame pointer, touch, key and controller state as game code reads it, fed by injection.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace hurtle {
namespace {

// Injects raw input events into an Input service and checks what game code would read. An injected
// event changes the readable state at once, so tests query it without running a frame; Frame then
// advances the scene by 1/60 s, which ends one-frame flags such as down, up and focus gained. The
// scene owns the service, and the fixture keeps a plain pointer to it for injecting and querying.
struct InputFixture : ::testing::Test {
  Scene scene;
  Input* input = nullptr;
  void SetUp() override {
    auto in = std::make_unique<Input>();
    // Taken before the move, which leaves the unique_ptr empty; it stays valid as long as the
    // fixture's scene keeps the service.
    input = in.get();
    scene.AddService(std::move(in));
  }
  void Frame() { scene.RunFrame(1.0 / 60.0); }
  // What a component sees during the next frame: down, held, up.
  struct Seen {
    // The field order gives the literals in the tests their meaning: {true, true, false} is a
    // press that is down and held but not up.
    bool down, held, up;
    bool operator==(const Seen&) const = default;
  };
  Seen Primary() const { return {input->pointerDown(), input->pointerHeld(), input->pointerUp()}; }
};

TEST_F(InputFixture, PrimaryPointerTransitionsLastOneFrame) {
  input->InjectMouseButton(true, {10, 20});
  EXPECT_EQ(Primary(), (Seen{true, true, false}));
  Frame();
  EXPECT_EQ(Primary(), (Seen{false, true, false}));
  input->InjectMouseMove({30, 40});
  EXPECT_EQ(input->pointerPosition(), Vec2(30, 40));
  Frame();
  input->InjectMouseButton(false, {35, 45});
  // In the frame of the release the pointer no longer counts as held, while in the frame of a
  // press it counts as both down and held.
  EXPECT_EQ(Primary(), (Seen{false, false, true}));
  EXPECT_EQ(input->pointerPosition(), Vec2(35, 45));
  Frame();
  EXPECT_EQ(Primary(), (Seen{false, false, false}));
  EXPECT_EQ(input->touchCount(), 0);
  EXPECT_EQ(input->pointerPosition(), Vec2(35, 45)) << "the mouse still has a position";
}

TEST_F(InputFixture, TapWithinOneFrameIsSeenAsDownAndUp) {
  input->InjectTouch(3, TouchPhase::Began, {5, 5});
  input->InjectTouch(3, TouchPhase::Ended, {6, 5});
  EXPECT_EQ(Primary(), (Seen{true, false, true}));
  ASSERT_EQ(input->touchCount(), 1);
  // The later event has overwritten the phase, so the press survives only in pressedThisFrame. The
  // ended touch stays listed until the frame is over.
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input->GetTouch(0).pressedThisFrame);
  Frame();
  EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputFixture, FocusChangesLastOneFrameAndLosingItLetsGoOfEverything) {
  EXPECT_TRUE(input->focused());  // a run without a window counts as focused
  input->InjectControllerAdded(3);
  input->InjectControllerButton(3, ControllerButton::A, true);
  input->InjectControllerAxis(3, ControllerAxis::LeftX, -0.9f);
  input->InjectKey(Input::ScancodeFromName("Space"), true);
  // Ends the frame of the presses, so that key, button and stick are in a settled held state when
  // the focus goes.
  Frame();

  input->InjectFocus(true);  // a repeat of the state changes nothing
  EXPECT_FALSE(input->focusGained());
  input->InjectFocus(false);
  EXPECT_FALSE(input->focused());
  EXPECT_TRUE(input->focusLost());
  EXPECT_TRUE(input->GetKeyUp("Space"));
  EXPECT_FALSE(input->GetButton(0, ControllerButton::A));
  // No events arrive in the background: a stick left deflected would steer on its own.
  EXPECT_EQ(input->GetAxis(0, ControllerAxis::LeftX), 0.f);
  // Losing focus resets the controller's state but does not disconnect it.
  EXPECT_EQ(input->controllerCount(), 1);
  Frame();
  EXPECT_FALSE(input->focusLost());
  input->InjectFocus(false);
  EXPECT_FALSE(input->focusLost());
  input->InjectFocus(true);
  EXPECT_TRUE(input->focused());
  EXPECT_TRUE(input->focusGained());
  Frame();
  EXPECT_FALSE(input->focusGained());
  // HasController takes the id used at injection, 3, while GetButton and GetAxis above take the
  // position in the list, 0.
  EXPECT_TRUE(input->HasController(3));
  EXPECT_FALSE(input->HasController(4));
}

TEST_F(InputFixture, MouseIsTouchZeroAndFingersKeepTheirOrder) {
  input->InjectMouseButton(true, {100, 100});
  input->InjectTouch(7, TouchPhase::Began, {200, 50});
  ASSERT_EQ(input->touchCount(), 2);
  EXPECT_EQ(input->GetTouch(0).fingerId, Input::kMouseFinger);
  EXPECT_EQ(input->GetTouch(1).fingerId, 7);
  Frame();
  input->InjectTouch(7, TouchPhase::Moved, {210, 58});
  Touch t = input->GetTouch(1);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // The movement since the last frame: 210 - 200 = 10 and 58 - 50 = 8.
  EXPECT_EQ(t.deltaPosition, Vec2(10, 8));
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
  input->InjectMouseButton(false, {100, 100});
  // The ended mouse touch leaves the list only when this frame is over, so the count is taken
  // afterwards.
  Frame();
  // Once the first finger is gone, the second one is touch 0 and the primary pointer.
  ASSERT_EQ(input->touchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).fingerId, 7);
  EXPECT_EQ(input->pointerPosition(), Vec2(210, 58));
  // Becoming the primary pointer is not a press: the finger reads as held, without a new down.
  EXPECT_EQ(Primary(), (Seen{false, true, false}));
}

TEST_F(InputFixture, RepeatedPressOfAHeldFingerIsNotASecondTouch) {
  input->InjectTouch(1, TouchPhase::Began, {0, 0});
  Frame();
  input->InjectTouch(1, TouchPhase::Began, {4, 4});  // an "up" lost while the window had no focus
  EXPECT_EQ(input->touchCount(), 1);
  EXPECT_FALSE(input->pointerDown());
  // The repeated press still updates the position, as a move would.
  EXPECT_EQ(input->pointerPosition(), Vec2(4, 4));
}

TEST_F(InputFixture, KeysByScancodeAndName) {
  const int space = Input::ScancodeFromName("Space");
  ASSERT_GE(space, 0);
  EXPECT_EQ(Input::ScancodeFromName("no such key"), -1);
  input->InjectKey(space, true);
  input->InjectKey(space, true);  // held keys repeat; still one press
  EXPECT_TRUE(input->GetKeyDown("Space"));
  EXPECT_TRUE(input->GetKey(space));
  Frame();
  EXPECT_FALSE(input->GetKeyDown(space));
  EXPECT_TRUE(input->GetKey("Space"));
  input->InjectKey(space, false);
  EXPECT_TRUE(input->GetKeyUp(space));
  EXPECT_FALSE(input->GetKey(space));
  // A negative code and the count itself, one past the last valid code, both read as not held.
  EXPECT_FALSE(input->GetKey(-5));
  EXPECT_FALSE(input->GetKey(Input::kScancodeCount));
}

TEST_F(InputFixture, ControllersButtonsAndAxes) {
  EXPECT_FALSE(input->GetButton(0, ControllerButton::A));
  input->InjectControllerAdded(42);
  input->InjectControllerButton(42, ControllerButton::A, true);
  input->InjectControllerAxis(42, ControllerAxis::LeftX, -3.f);
  EXPECT_EQ(input->controllerCount(), 1);
  EXPECT_TRUE(input->GetButtonDown(0, ControllerButton::A));
  // The injected -3 is clamped to the axis limit of -1.
  EXPECT_FLOAT_EQ(input->GetAxis(0, ControllerAxis::LeftX), -1.f);
  Frame();
  EXPECT_FALSE(input->GetButtonDown(0, ControllerButton::A));
  EXPECT_TRUE(input->GetButton(0, ControllerButton::A));
  input->InjectControllerRemoved(42);
  EXPECT_EQ(input->controllerCount(), 0);
  EXPECT_FLOAT_EQ(input->GetAxis(0, ControllerAxis::LeftX), 0.f);
}

TEST_F(InputFixture, ReferencePixelsFollowTheScreenScale) {
  struct Case {
    int w, h;
    Vec2 screen, reference;
  };
  // Each case is the centre of a 16:9 screen. At 3840 wide the scale is 2 and 1920 / 2 = 960; at
  // 1280 it is 2/3 and 640 / (2/3) = 960.
  for (const Case& c : {Case{1920, 1080, {960, 540}, {960, 540}}, Case{3840, 2160, {1920, 1080}, {960, 540}},
                        Case{1280, 720, {640, 360}, {960, 540}}}) {
    input->SetScreenSize(c.w, c.h);
    input->InjectMouseMove(c.screen);
    EXPECT_NEAR(input->pointerReferencePosition().x, c.reference.x, 1e-2f);
    EXPECT_NEAR(input->pointerReferencePosition().y, c.reference.y, 1e-2f);
    EXPECT_NEAR(input->ReferenceToScreen(c.reference).x, c.screen.x, 1e-2f);
  }
}

TEST_F(InputFixture, FocusLossReleasesEverything) {
  input->InjectTouch(1, TouchPhase::Began, {0, 0});
  input->InjectKey(Input::ScancodeFromName("A"), true);
  // Moves past the press, so that the up flags below can only come from ReleaseAll.
  Frame();
  input->ReleaseAll();
  EXPECT_TRUE(input->pointerUp());
  EXPECT_TRUE(input->GetKeyUp("A"));
  Frame();
  EXPECT_EQ(input->touchCount(), 0);
}

}  // namespace
}  // namespace hurtle
