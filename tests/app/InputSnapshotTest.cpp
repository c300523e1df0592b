// The window game records Input's state between the window's events and the frame as events; a
// replay feeds those events to a fresh Input. Whatever happened inside a frame, the replayed
// Input must show the game exactly what the live one showed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

#include "app/InputEvent.h"
#include "app/InputSnapshot.h"
#include "platform/input/Input.h"

using namespace hurtle;

namespace {

// Plays `live` frame by frame through the snapshots into `replayed` and checks both agree.
class Mirror {
 public:
  /// `check` looks at the replayed Input as the frame sees it.
  void Frame(const std::function<void(Input&)>& events, const std::function<void(const Input&)>& check = {}) {
    events(live);
    InputSnapshot now = InputSnapshot::Capture(live);
    for (const InputEvent& e : now.EventsFrom(settled_)) e.ApplyTo(replayed);
    ASSERT_EQ(InputSnapshot::Capture(replayed), now) << "frame " << frame_;
    if (check) check(replayed);
    settled_ = now.Settled();
    live.EndFrame();
    replayed.EndFrame();
    ASSERT_EQ(InputSnapshot::Capture(replayed), settled_) << "after frame " << frame_;
    ++frame_;
  }
  Input live, replayed;

 private:
  InputSnapshot settled_ = InputSnapshot::Capture(Input());
  int frame_ = 0;
};

TEST(InputSnapshotTest, TransitionsInsideOneFrameReplayTheSame) {
  Mirror m;
  const int space = Input::ScancodeFromName("Space");
  const int a = Input::ScancodeFromName("A");
  // A tap: down and up before the frame sees it.
  m.Frame(
      [&](Input& in) {
        in.InjectKey(space, true);
        in.InjectKey(space, false);
        in.InjectMouseButton(true, {100, 200});
        in.InjectMouseButton(false, {110, 205});
      },
      [&](const Input& in) {
        EXPECT_TRUE(in.GetKeyDown(space));
        EXPECT_TRUE(in.GetKeyUp(space));
        EXPECT_TRUE(in.pointerDown());
        EXPECT_TRUE(in.pointerUp());
      });
  // Held across frames, then released and pressed again inside one frame.
  m.Frame([&](Input& in) {
    in.InjectKey(a, true);
    in.InjectMouseButton(true, {300, 300});
  });
  m.Frame(
      [&](Input& in) {
        in.InjectKey(a, false);
        in.InjectKey(a, true);
        in.InjectMouseMove({320, 310});
        in.InjectMouseButton(false, {330, 315});
        in.InjectMouseButton(true, {400, 100});
      },
      [&](const Input& in) {
        EXPECT_TRUE(in.GetKeyDown(a));
        EXPECT_TRUE(in.GetKeyUp(a));
        EXPECT_EQ(in.touchCount(), 2);  // the lifted press and the new one
      });
  // Two fingers and a controller whose button is pressed again while it was held.
  m.Frame([&](Input& in) {
    in.InjectTouch(7, TouchPhase::Began, {50, 60});
    in.InjectTouch(8, TouchPhase::Began, {70, 80});
    in.InjectTouch(7, TouchPhase::Moved, {55, 66});
    in.InjectControllerAdded(42);
    in.InjectControllerButton(42, ControllerButton::A, true);
    in.InjectControllerAxis(42, ControllerAxis::LeftX, 0.5f);
  });
  m.Frame(
      [&](Input& in) {
        in.InjectControllerButton(42, ControllerButton::A, false);
        in.InjectControllerButton(42, ControllerButton::A, true);
        in.InjectTouch(8, TouchPhase::Ended, {71, 81});
      },
      [&](const Input& in) { EXPECT_TRUE(in.GetButtonDown(0, ControllerButton::A)); });
  // The window goes to the background and comes back inside one frame while a key and the stick
  // are held, and the key is pressed again: the frame sees the lift, the focus change and the press.
  m.Frame([&](Input& in) {
    in.InjectKey(space, true);
    in.InjectControllerAxis(42, ControllerAxis::LeftY, -0.8f);
  });
  m.Frame(
      [&](Input& in) {
        in.InjectFocus(false);
        in.InjectFocus(true);
        in.InjectKey(space, true);
      },
      [&](const Input& in) {
        EXPECT_TRUE(in.focusLost());
        EXPECT_TRUE(in.focusGained());
        EXPECT_TRUE(in.GetKeyUp(space));
        EXPECT_TRUE(in.GetKeyDown(space));
        EXPECT_EQ(in.GetAxis(0, ControllerAxis::LeftY), 0.f);
      });
  m.Frame([&](Input& in) { in.InjectFocus(false); }, [&](const Input& in) { EXPECT_FALSE(in.GetKey(space)); });
  m.Frame([&](Input& in) {
    in.InjectFocus(true);
    in.InjectControllerRemoved(42);
    in.ReleaseAll();
  });
  EXPECT_EQ(m.replayed.controllerCount(), 0);
}

TEST(InputSnapshotTest, RandomInputReplaysTheSame) {
  std::mt19937 rng(1234);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto point = [&] { return Vec2{static_cast<float>(pick(1920)), static_cast<float>(pick(1080))}; };
  const int keys[] = {Input::ScancodeFromName("Space"), Input::ScancodeFromName("Left"), Input::ScancodeFromName("F5")};
  Mirror m;
  for (int frame = 0; frame < 2000; ++frame) {
    m.Frame([&](Input& in) {
      const int n = pick(5);
      for (int i = 0; i < n; ++i) {
        switch (pick(9)) {
          case 0: in.InjectMouseMove(point()); break;
          case 1: in.InjectMouseButton(pick(2) == 0, point()); break;
          case 2: in.InjectTouch(pick(3), static_cast<TouchPhase>(pick(4)), point()); break;
          case 3:
          case 4: in.InjectKey(keys[pick(3)], pick(2) == 0); break;
          case 5: in.InjectControllerAdded(pick(3)); break;
          case 6: in.InjectControllerRemoved(pick(3)); break;
          case 7: in.InjectControllerButton(pick(3), static_cast<ControllerButton>(pick(4)), pick(2) == 0); break;
          case 8: in.InjectControllerAxis(pick(3), ControllerAxis::RightY, static_cast<float>(pick(21) - 10) / 10.f); break;
        }
      }
      if (pick(200) == 0) in.SetScreenSize(1280 + pick(2) * 640, 720 + pick(2) * 360);
      if (pick(300) == 0) in.ReleaseAll();
      if (pick(150) == 0) in.InjectFocus(pick(2) == 0);
    });
    if (HasFatalFailure()) return;
  }
}

TEST(InputSnapshotTest, EventsSurviveTheReplayFile) {
  InputEvent touch;
  touch.kind = InputEvent::Kind::Touch;
  touch.id = -5;
  touch.code = static_cast<int>(TouchPhase::Ended);
  touch.position = {0.1f, 1079.75f};
  InputEvent axis;
  axis.kind = InputEvent::Kind::ControllerAxis;
  axis.id = 3;
  axis.code = static_cast<int>(ControllerAxis::TriggerLeft);
  axis.value = -0.3333333f;
  for (const InputEvent& e : {InputEvent::MouseMove({12.5f, 7}), InputEvent::MouseButton(true, {1, 2}),
                              InputEvent::Key(44, false), InputEvent::Screen(1280, 720), InputEvent::Focus(false), touch, axis}) {
    InputEvent back;
    std::string error;
    ASSERT_TRUE(InputEvent::FromJson(e.ToJson(), back, error)) << error;
    EXPECT_EQ(back, e) << e.ToJson().dump();
  }
}

}  // namespace
