// Routines: game and real time under different time scales, frames, steps, and their end with the owner.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

using namespace hurtle;

namespace {
class Owner : public Component {};

struct Clock {
  std::vector<double> resumedAt;  // game time at each resume
};

// The coroutine keeps the references, not copies, so the scene and the clock must outlive the
// routine.
Routine WaitGame(Scene& s, Clock& c, float seconds) {
  co_await WaitSeconds{seconds};
  c.resumedAt.push_back(s.time().time());
}
Routine WaitReal(Scene& s, Clock& c, float seconds) {
  co_await WaitRealSeconds{seconds};
  // Unscaled time goes into the same list here, so the entries are real seconds for this routine.
  c.resumedAt.push_back(s.time().unscaledTime());
}
// The wait comes before the count, so starting the routine counts nothing and each resume counts
// one.
Routine Frames(int& count) {
  for (;;) {
    co_await NextFrame{};
    ++count;
  }
}
Routine Steps(int& count) {
  for (;;) {
    co_await NextStep{};
    ++count;
  }
}
struct Tracked {
  bool* destroyed;
  ~Tracked() { *destroyed = true; }
};
// The loop has no end, so the local is destroyed only when the routine's frame is destroyed from
// outside; the flag shows that moment.
Routine Forever(bool& destroyed) {
  Tracked t{&destroyed};
  for (;;) co_await NextFrame{};
}

class RoutineTest : public ::testing::Test {
 protected:
  Owner* MakeOwner() { return scene.CreateObject("O")->AddComponent<Owner>(); }
  void Run(int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(dt);
  }
  Scene scene;
};
}  // namespace

TEST_F(RoutineTest, GameSecondsFollowTheTimeScale) {
  struct Case {
    float scale;
    int framesUntilResume;  // frames of 0.1 s real time until a 0.3 s wait ends
  };
  // At scale 1.5 a frame is worth 0.15 game seconds, so two reach 0.3; at 0.5 it is worth 0.05 and
  // six are needed. As a float, 0.3 is slightly more than three times 0.1, so the wait has to
  // allow for rounding.
  for (Case c : {Case{1.f, 3}, Case{1.5f, 2}, Case{0.5f, 6}}) {
    Scene s;
    s.time().SetTimeScale(c.scale);
    Clock clock;
    auto* o = s.CreateObject("O")->AddComponent<Owner>();
    o->StartRoutine(WaitGame(s, clock, 0.3f));
    int frames = 0;
    // The limit makes a routine that never resumes fail the test instead of hanging it.
    while (clock.resumedAt.empty() && frames < 100) {
      s.RunFrame(0.1);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilResume) << "time scale " << c.scale;
  }
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
  scene.time().SetTimeScale(0.f);
  Clock game, real;
  Owner* o = MakeOwner();
  o->StartRoutine(WaitGame(scene, game, 0.2f));
  o->StartRoutine(WaitReal(scene, real, 0.2f));
  int steps = 0;
  o->StartRoutine(Steps(steps));
  Run(10);
  EXPECT_TRUE(game.resumedAt.empty());
  ASSERT_EQ(real.resumedAt.size(), 1u);
  EXPECT_NEAR(real.resumedAt[0], 0.2, 1e-9);
  EXPECT_EQ(steps, 0);  // no game time, no physics steps
  scene.time().SetTimeScale(1.f);
  // 0.3 game seconds, enough for the 0.2 s wait, which must have survived the frozen frames.
  Run(3);
  EXPECT_EQ(game.resumedAt.size(), 1u);
}

TEST_F(RoutineTest, FramesAndStepsAreCountedSeparately) {
  scene.time().SetFixedDeltaTime(0.02f);
  Owner* o = MakeOwner();
  int frames = 0, steps = 0;
  o->StartRoutine(Frames(frames));
  o->StartRoutine(Steps(steps));
  Run(3, 0.05);  // 0.15 s: 7 steps of 0.02 (0.14), 3 frames
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(steps, 7);
}

TEST_F(RoutineTest, NextFrameStartedInAFrameResumesInTheNext) {
  Owner* o = MakeOwner();
  int count = 0;
  o->StartRoutine(Frames(count));
  EXPECT_EQ(count, 0);
  scene.RunFrame(0.016);
  EXPECT_EQ(count, 1);
}

TEST_F(RoutineTest, EndsWhenTheOwnerIsDeactivatedOrDestroyed) {
  for (bool destroy : {false, true}) {
    Scene s;
    auto* o = s.CreateObject("O")->AddComponent<Owner>();
    bool destroyed = false;
    o->StartRoutine(Forever(destroyed));
    s.RunFrame(0.016);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(s.routines().Count(), 1u);
    if (destroy)
      o->object().Destroy();
    else
      o->object().SetActive(false);
    // The routine need not be gone at once, only by the end of the next frame.
    s.RunFrame(0.016);
    EXPECT_TRUE(destroyed) << (destroy ? "destroy" : "deactivate");
    EXPECT_EQ(s.routines().Count(), 0u);
  }
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
  Owner* o = MakeOwner();
  int after = 0;
  // The lambda takes parameters instead of captures: parameters are copied into the coroutine's
  // frame, while captures stay in the lambda object and would be lost with it.
  auto selfStop = [](Owner* owner, int& a) -> Routine {
    co_await NextFrame{};
    owner->object().SetActive(false);
    ++a;  // runs on until the next wait, as the owner's stop takes effect there
    co_await NextFrame{};
    ++a;
  };
  o->StartRoutine(selfStop(o, after));
  Run(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
  Owner* o = MakeOwner();
  o->object().SetActive(false);
  int count = 0;
  // Id 0 means that nothing was started.
  EXPECT_EQ(o->StartRoutine(Frames(count)), 0u);
  EXPECT_EQ(scene.routines().Count(), 0u);
}

TEST_F(RoutineTest, UntilWaitsForItsConditionAndKeepsWhatItCaptured) {
  // A condition that owns something: the routine's frame must release it exactly once.
  auto counter = std::make_shared<int>(0);
  int resumedAt = -1;
  auto waiter = [](std::shared_ptr<int> c, int& at) -> Routine {
    // A second copy of the pointer, held by the condition, on top of the parameter's own.
    auto ready = [c] { return *c >= 3; };
    co_await Until(ready);
    at = *c;
  };
  Owner* o = MakeOwner();
  o->StartRoutine(waiter(counter, resumedAt));
  // The counter is raised before each frame, so the third frame is the first to see 3. It goes on
  // to 6, so a late resume would record a larger number.
  for (int i = 0; i < 6; ++i) {
    ++*counter;
    scene.RunFrame(0.016);
  }
  EXPECT_EQ(resumedAt, 3);
  EXPECT_EQ(counter.use_count(), 1);  // the routine's copies are gone with its frame
}
