// Tweens and sequences over whole frames of a headless scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/anim/Sequence.h"
#include "platform/anim/TweenDriver.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

using namespace hurtle;

namespace {

// Checks tweens and sequences by running whole frames of a scene without a window and reading the
// values they write. Tests create them through the scene's Tweens object, mostly tied to one
// shared object, and then steer them through Tween and Sequence handles. Values are either
// transform parts or local variables reached through a getter and a setter, which must outlive the
// frames that use them. The component here runs a function inside a frame, for the case where a
// tween is created while the frame is under way.
class Hook : public Component {
 public:
  std::function<void()> onFrame;
  void OnFrame() override {
    // The function is assigned after the component is added, and calling an empty std::function
    // throws.
    if (onFrame) onFrame();
  }
};

// Each test gets its own scene, and with it a Tweens object that starts without tweens. Frames
// uses 0.1 s steps, so a tween of 1 s ends on the tenth frame.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = scene.CreateObject("Icon");
    tweens = &Tweens::Of(scene);
  }
  void Frames(int n, double seconds = 0.1) {
    for (int i = 0; i < n; ++i) scene.RunFrame(seconds);
  }
  Transform& t() { return object->transform(); }

  Scene scene;
  SceneObject* object = nullptr;
  Tweens* tweens = nullptr;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
  float value = 2;
  Tween tw = tweens->To(*object, [&] { return value; }, [&](float v) { value = v; }, 10.f, 1.f);
  Frames(5);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so the value is 2 + 8 * 0.75 = 8. The start
  // of 2 was read through the getter.
  EXPECT_NEAR(value, 2 + 8 * 0.75f, 1e-4);  // out-quad at half time
  Frames(5);
  // Compared without tolerance: the last write is the target itself, not a sum of steps that could
  // miss it by rounding.
  EXPECT_EQ(value, 10.f);
  EXPECT_FALSE(tw.isAlive());
  EXPECT_EQ(tweens->Count(), 0u);
}

TEST_F(TweenTest, EachLoopStartsFromTheStart) {
  t().SetLocalScale({1, 1, 1});
  int completions = 0;
  Tween tw = tweens->ScaleTo(t(), {3, 3, 1}, 1.f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
  Frames(5);
  EXPECT_NEAR(t().localScale().x, 2.f, 1e-4);
  EXPECT_EQ(tw.completedLoops(), 0);
  Frames(10);  // half way through the second run: the same value again, not 3 + something
  EXPECT_NEAR(t().localScale().x, 2.f, 1e-4);
  EXPECT_EQ(tw.completedLoops(), 1);
  EXPECT_TRUE(tw.isPlaying());
  // Makes 29 frames, one short of the three runs of 1 s. OnComplete belongs to the tween as a
  // whole, so it has not been called after the first two runs.
  Frames(14);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(t().localScale(), Vec3(3, 3, 1));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tw.isAlive());
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  struct Case {
    bool complete;
    float expected;
    int completions;
  };
  // After 4 of 10 frames the linear value is 4. A plain kill leaves it there and calls nothing; a
  // completing kill writes 10 and calls OnComplete at once, before another frame runs.
  for (Case c : {Case{false, 4.f, 0}, Case{true, 10.f, 1}}) {
    SCOPED_TRACE(c.complete);
    float value = 0;
    int completions = 0;
    Tween tw = tweens->To(*object, [&] { return value; }, [&](float v) { value = v; }, 10.f, 1.f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { ++completions; });
    Frames(4);
    tw.Kill(c.complete);
    EXPECT_NEAR(value, c.expected, 1e-4);
    EXPECT_EQ(completions, c.completions);
    EXPECT_FALSE(tw.isAlive());
    Frames(10);  // a killed tween writes nothing more
    EXPECT_NEAR(value, c.expected, 1e-4);
    tw.Kill(true);  // killing a dead handle again is harmless
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(TweenTest, RewindAllPutsEveryTweenBackToItsStartWithTheDelay) {
  t().SetLocalAngle(0);
  float value = 1;
  Tween angle = tweens->RotateTo(t(), 90, 1.f).SetDelay(0.5f);
  Tween colour = tweens->To(*object, [&] { return value; }, [&](float v) { value = v; }, 5.f, 2.f);
  // One second passes: the angle has used up its 0.5 s delay and moved for 0.5 s, and the other
  // tween is half way.
  Frames(10);
  ASSERT_GT(t().localAngle(), 0.f);
  ASSERT_GT(value, 1.f);

  tweens->RewindAll();
  EXPECT_EQ(t().localAngle(), 0.f);
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(angle.elapsed(), 0.0);
  EXPECT_FALSE(angle.isPlaying());
  EXPECT_FALSE(colour.isPlaying());
  Frames(5);  // rewound tweens wait paused
  EXPECT_EQ(t().localAngle(), 0.f);
  EXPECT_EQ(value, 1.f);

  // Only this tween plays again, so the other value must stay at 1. Four frames are 0.4 s and
  // still inside the 0.5 s delay; two more bring 0.1 s of movement.
  angle.Play();
  Frames(4);  // the delay runs again before the angle moves
  EXPECT_EQ(t().localAngle(), 0.f);
  Frames(2);
  EXPECT_GT(t().localAngle(), 0.f);
  EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroAndGameTimeOnesWait) {
  scene.time().SetTimeScale(0);
  float game = 0, real = 0;
  Tween g = tweens->To(*object, [&] { return game; }, [&](float v) { game = v; }, 1.f, 1.f);
  Tween r = tweens->To(*object, [&] { return real; }, [&](float v) { real = v; }, 1.f, 1.f).SetRealTime();
  Frames(5);
  EXPECT_EQ(game, 0.f);
  EXPECT_EQ(g.elapsed(), 0.0);
  EXPECT_NEAR(r.elapsed(), 0.5, 1e-6);
  // Out-quad is ahead of the clock: at half time the value is 0.75, not 0.5.
  EXPECT_GT(real, 0.5f);

  scene.time().SetTimeScale(2);  // game time now runs twice as fast as real time
  // Two frames of 0.1 s count as 0.4 s for the game time tween, which starts from 0, and as 0.2 s
  // for the other, which goes from 0.5 to 0.7.
  Frames(2);
  EXPECT_NEAR(g.elapsed(), 0.4, 1e-6);
  EXPECT_NEAR(r.elapsed(), 0.7, 1e-6);
}

TEST_F(TweenTest, PunchRotationShakesAndEndsExactlyWhereItStarted) {
  struct Case {
    float start, elasticity;
  };
  for (Case c : {Case{0, 0.5f}, Case{33.3f, 1.f}, Case{-12.f, 0.f}}) {
    SCOPED_TRACE(c.start);
    t().SetLocalAngle(c.start);
    // The lock icon's shake: +20 degrees, 2 s, 5 vibrations, real time, 3 runs after a 1 s delay.
    Tween tw = tweens->PunchRotation(t(), 20, 2, 5, c.elasticity).SetRealTime().SetLoops(3).SetDelay(1);
    scene.time().SetTimeScale(0);
    float highest = c.start, lowest = c.start;
    // The delay runs once and not before each loop, so the whole takes 1 + 3 * 2 = 7 s or 70
    // frames. The loop stops one short, and the last frame is run on its own below.
    for (int i = 0; i < 69; ++i) {
      scene.RunFrame(0.1);
      highest = std::max(highest, t().localAngle());
      lowest = std::min(lowest, t().localAngle());
      // The ninth frame ends at 0.9 s, still inside the delay of 1 s.
      if (i == 8) {
        EXPECT_EQ(t().localAngle(), c.start) << "moved during the delay";
      }
    }
    EXPECT_TRUE(tw.isAlive());
    EXPECT_GT(highest, c.start + 10);
    EXPECT_LE(highest, c.start + 20 + 1e-3);
    // Elasticity scales the swing to the other side. With 0.5 the lowest angle must lie between 7
    // and 11 degrees below the start; with 0 it may not go below the start by more than rounding.
    EXPECT_NEAR(lowest, c.start - 20 * c.elasticity * 0.9f, 20 * c.elasticity * 0.2f + 1e-3);
    scene.RunFrame(0.1);
    // The end must equal the start exactly, or repeated shakes would slowly turn the object away.
    EXPECT_EQ(t().localAngle(), c.start);
    EXPECT_FALSE(tw.isAlive());
    scene.time().SetTimeScale(1);
  }
}

TEST_F(TweenTest, PunchScaleReturnsToItsStart) {
  t().SetLocalScale({1.5f, 1.5f, 1});
  tweens->PunchScale(t(), {0.3f, 0.3f, 0}, 0.5f, 4, 1);
  Frames(2);
  EXPECT_NE(t().localScale(), Vec3(1.5f, 1.5f, 1));
  // The punch has 0 in z, so that part must not move while x and y swing.
  EXPECT_EQ(t().localScale().z, 1.f);
  Frames(3);
  EXPECT_EQ(t().localScale(), Vec3(1.5f, 1.5f, 1));
}

TEST_F(TweenTest, PunchOffsetStartsAndEndsAtRestAndPeaksTowardsThePunch) {
  for (int vibrato : {1, 5, 10}) {
    SCOPED_TRACE(vibrato);
    EXPECT_EQ(TweenDriver::PunchOffset(0, vibrato, 1), 0.f);
    EXPECT_EQ(TweenDriver::PunchOffset(1, vibrato, 1), 0.f);
    // The first peak, a quarter swing in, is the whole punch.
    EXPECT_NEAR(TweenDriver::PunchOffset(0.5f / (2 * vibrato), vibrato, 1), 1.f, 1e-5);
    // With elasticity 0 the swing away from the punch is flattened to nothing; with 1, in the next
    // check, it goes clearly below zero, though weaker than the first peak may be.
    EXPECT_NEAR(TweenDriver::PunchOffset(1.5f / (2 * vibrato), vibrato, 0), 0.f, 1e-5);
    EXPECT_LT(TweenDriver::PunchOffset(1.5f / (2 * vibrato), vibrato, 1), -0.4f);
  }
}

TEST_F(TweenTest, SequenceOfIntervalAndScalesLoopsFromItsStart) {
  // The fire button's animation: wait 0.8 s, scale to 2.8 in 0.3 s, back to 2.5 in 0.4 s, three times.
  t().SetLocalScale({2, 2, 2});
  Sequence s = tweens->NewSequence(*object);
  Tween up = tweens->ScaleTo(t(), {2.8f, 2.8f, 2.8f}, 0.3f);
  s.AppendInterval(0.8f).Append(up).Append(tweens->ScaleTo(t(), {2.5f, 2.5f, 2.5f}, 0.4f));
  s.SetLoops(3);
  // The sequence takes the tween over and the handle goes dead, so settings such as the ease have
  // to be made before Append.
  EXPECT_FALSE(up.isAlive()) << "an appended tween belongs to its sequence";
  EXPECT_FLOAT_EQ(s.duration(), 1.5f);

  Frames(8);
  EXPECT_FLOAT_EQ(t().localScale().x, 2.f);
  Frames(3);
  EXPECT_FLOAT_EQ(t().localScale().x, 2.8f);
  // 1.4 s into the run, the second scale is on its way from 2.8 to 2.5. It was created while the
  // scale was still 2, so it takes its start when its turn comes and not when it is made.
  Frames(3);
  EXPECT_GT(t().localScale().x, 2.5f);
  EXPECT_LT(t().localScale().x, 2.8f);
  Frames(2);  // into the second run's wait: back to the first tween's start
  EXPECT_FLOAT_EQ(t().localScale().x, 2.f);
  EXPECT_EQ(s.completedLoops(), 1);
  // 44 frames or 4.4 s in total, one frame short of three runs of 1.5 s.
  Frames(28);
  EXPECT_TRUE(s.isAlive());
  Frames(1);
  EXPECT_FLOAT_EQ(t().localScale().x, 2.5f);
  EXPECT_FALSE(s.isAlive());
}

TEST_F(TweenTest, KillingASequenceWithoutCompletingLeavesTheValueWhereItIs) {
  t().SetLocalScale({1, 1, 1});
  Sequence s = tweens->NewSequence(*object);
  s.Append(tweens->ScaleTo(t(), {2, 2, 2}, 1.f).SetEase(Ease::Linear)).Append(tweens->ScaleTo(t(), {0, 0, 0}, 1.f));
  Frames(5);
  s.Kill();
  // Long enough for both appended tweens to have run to their ends. The value stays at 1.5, half
  // way through the first one, where the kill found it.
  Frames(20);
  EXPECT_NEAR(t().localScale().x, 1.5f, 1e-4);
}

TEST_F(TweenTest, ATweenWhoseOwnerIsDestroyedDiesQuietly) {
  SceneObject* owner = scene.CreateObject("Part");
  float value = 0;
  int writes = 0, completions = 0;
  Tween tw = tweens->To(*owner, [&] { return value; },
                        [&](float v) {
                          value = v;
                          ++writes;
                        },
                        1.f, 1.f)
                 .OnComplete([&] { ++completions; });
  Frames(3);
  owner->Destroy();
  Frames(1);  // destruction happens at the end of this frame
  // Taken after the frame that destroys the owner, because the tween may still write during that
  // frame.
  const int writesBefore = writes;
  Frames(10);
  EXPECT_EQ(writes, writesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tw.isAlive());
  // Rewinding would write start values through the setter, so an unchanged count shows that the
  // tween is really gone from the list.
  tweens->RewindAll();  // no call reaches the dead owner
  EXPECT_EQ(writes, writesBefore);
}

TEST_F(TweenTest, ATweenCreatedDuringAFrameFirstMovesInTheNextFrame) {
  Tween tw;
  auto* hook = object->AddComponent<Hook>();
  float value = 0;
  // The flag lives in the lambda, which is why it is mutable. Without it a new tween would replace
  // tw in each frame, and its elapsed time would never leave 0.
  hook->onFrame = [&, created = false]() mutable {
    if (created) return;
    created = true;
    tw = tweens->To(*object, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f);
  };
  Frames(1);
  EXPECT_TRUE(tw.isAlive());
  EXPECT_EQ(tw.elapsed(), 0.0);
  Frames(1);
  EXPECT_NEAR(tw.elapsed(), 0.1, 1e-6);
}

TEST_F(TweenTest, RestartAfterCompletionWhenNotAutoKilled) {
  float value = 0;
  Tween tw = tweens->To(*object, [&] { return value; }, [&](float v) { value = v; }, 1.f, 0.5f).SetAutoKill(false);
  Frames(6);
  EXPECT_EQ(value, 1.f);
  // With auto kill off the finished tween is kept, stopped at its end, so the handle can still
  // start it again.
  EXPECT_TRUE(tw.isAlive());
  EXPECT_FALSE(tw.isPlaying());
  // Writes the start value at once, before a frame runs, and sets the tween playing. Two frames
  // later it is at 0.2 s of 0.5 s, between start and end.
  tw.Restart();
  EXPECT_EQ(value, 0.f);
  Frames(2);
  EXPECT_GT(value, 0.f);
  EXPECT_LT(value, 1.f);
}

}  // namespace
