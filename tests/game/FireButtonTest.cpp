// The fire button: the swinging charge, the release that launches, the jump off a vehicle and
// the restart that prepares the next push.
#include <fmt/format.h>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Subjects/SubjectStatistic.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// A full rise of 1 / 4.55 = 0.22 s covers about 26 of these frames, fine enough to catch the bar
// close to its turning points.
constexpr double kFine = 1.0 / 120.0;  // frames of the charge tests

class FireButtonTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    PlaceSubject(0, 0, 0);
  }
  FireButton& fire() const { return *gm().fireButton; }
  float Fill() const { return fire()._radialFillBarImage->fillAmount; }
  std::string Caption() const { return Find("Canvases/Fire/FireButton/Caption").GetComponent<TextLabel>()->text; }
  Vec2 ButtonCentre() const { return Find("Canvases/Fire/FireButton").GetComponent<UiRect>()->ScreenCenter(); }
  // The jump test pairs two of these lists by index, so it relies on the order staying the same
  // between two calls.
  std::vector<RigidBody*> RagdollBodies() const {
    return GameManager::GetAllChildren<RigidBody>(Find("Subject/Ragdoll"), false);
  }
  // Holds the button (already pressed) until `until` holds for the bar, at most two seconds.
  void ChargeUntil(const std::function<bool()>& until) {
    for (int i = 0; i < 240 && !until(); ++i) Frame(kFine);
    // A failed ASSERT leaves only this helper, not the test that called it. The calling test goes
    // on but is already marked as failed.
    ASSERT_TRUE(until());
  }
};

TEST_F(FireButtonTest, TheChargeSwingsUpInAboutAFifthOfASecondAndRestsAtEmpty) {
  host->input().InjectMouseButton(true, ButtonCentre());  // a finger on the button
  // The injected press takes effect when a frame is stepped, so the button's state is read only
  // after this one.
  Frame(kFine);
  ASSERT_TRUE(fire()._isFireButtonPressed);
  EXPECT_FALSE(Active("Canvases/BottomControls"));

  // Both clocks are kept because the swing is checked in real time while the rest at empty is
  // checked in game time.
  struct Sample {
    double real, game;
    float fill, scale;
    Color colour;
  };
  std::vector<Sample> samples;
  // The clocks are read after the first held frame, so the measured times can lie one frame off
  // the start of the charge. The tolerances below allow for that.
  const double realStart = scene().time().unscaledTime(), gameStart = scene().time().time();
  for (int i = 0; i < 240; ++i) {
    Frame(kFine);
    samples.push_back({scene().time().unscaledTime() - realStart, scene().time().time() - gameStart, Fill(),
                       Find("Canvases/Fire/FireButton/RadialFillBar").transform().localScale().x,
                       fire()._radialFillBarImage->color});
  }
  // Gives the index of the first sample from `from` on that fits, or samples.size() when none
  // does. Callers check for that value before they use the index.
  auto first = [&](std::size_t from, auto pred) {
    for (std::size_t i = from; i < samples.size(); ++i)
      if (pred(samples[i])) return i;
    return samples.size();
  };
  const std::size_t top = first(0, [](const Sample& s) { return s.fill >= 1; });
  ASSERT_LT(top, samples.size());
  // The rise should take 1 / 4.55 = 0.2198 s, accepted within one frame of 0.0083 s.
  EXPECT_NEAR(samples[top].real, 1 / 4.55, kFine + 1e-6);
  EXPECT_LT(samples[top + 1].fill, 1.f);  // it turns at once
  // The expected scale at the top is 3 + 0.44 = 3.44, and it is back at 3 when the bar is empty
  // again.
  EXPECT_NEAR(samples[top].scale, 3 + 2 / 4.55, 0.02);
  EXPECT_NEAR(samples[top].colour.r, fire()._endColorFill.r, 1e-6);
  EXPECT_NEAR(samples[top].colour.g, fire()._endColorFill.g, 1e-6);
  EXPECT_NEAR(samples[top].colour.b, fire()._endColorFill.b, 1e-6);

  // The search starts at the top because the bar is also empty when the charge begins.
  const std::size_t empty = first(top, [](const Sample& s) { return s.fill <= 0; });
  ASSERT_LT(empty, samples.size());
  // Up and down together take 2 / 4.55 = 0.44 s. Both turning points may be off by a frame, so two
  // frames are allowed.
  EXPECT_NEAR(samples[empty].real, 2 / 4.55, 2 * kFine);
  EXPECT_NEAR(samples[empty].scale, 3, 0.02);
  const std::size_t again = first(empty, [](const Sample& s) { return s.fill > 0; });
  ASSERT_LT(again, samples.size());
  // The rest at empty lasts 0.3 s of game time (1.5 times faster than real time while waiting).
  const double rest = samples[again - 1].game - samples[empty].game;
  // samples[again - 1] is the last empty sample, so the rest may overshoot by one frame: 1.5 / 120
  // = 0.0125 s of game time, giving a range of 0.3 to 0.3125 s.
  EXPECT_GE(rest, 0.3 - 1e-6);
  EXPECT_LE(rest, 0.3 + 1.5 * kFine + 1e-6);
  // ... and the swing goes on as long as the button is held.
  const std::size_t secondTop = first(again, [](const Sample& s) { return s.fill >= 1; });
  EXPECT_LT(secondTop, samples.size());

  host->input().InjectMouseButton(false, ButtonCentre());
  Frame(kFine);
  EXPECT_TRUE(gm()._isPushed);
}

TEST_F(FireButtonTest, AReleaseLaunchesWithTheChargeOfThatMoment) {
  // Each case names the moment of release through a condition on the button and gives the fill
  // that the listeners must then hear.
  struct Case {
    const char* name;
    std::function<bool(const FireButton&)> releaseWhen;
    float fill;
  };
  // A fill of 0 also holds before the charge has started, so the first case asks for the end flag
  // and a running timer as well. That puts the release inside the pause between two swings.
  const Case cases[] = {
      {"resting at empty", [](const FireButton& f) { return f._endFillBar && f._radialFillBarTimer > 0.1f; }, 0},
      {"at the top", [](const FireButton& f) { return f._radialFillBarImage->fillAmount >= 1; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A launch uses up the push, so each case gets a game of its own.
    StartGame();
    PlaceSubject(0, 0, 0);
    // Made after the placing, so only calls from the hold and the release are recorded. It
    // unsubscribes at the end of each round.
    FireChangeProbe probe;
    fire().OnFireButtonHold();
    ChargeUntil([&] { return c.releaseWhen(fire()); });
    fire().OnFireButtonRelease();
    ASSERT_EQ(probe.calls.size(), 1u);
    EXPECT_TRUE(probe.calls[0].released);
    EXPECT_EQ(probe.calls[0].fill, c.fill);
    // The charge maps to the upper half of the motor: a fill of 0 gives 0.5 and a fill of 1 gives
    // 1, so an empty bar still launches.
    EXPECT_FLOAT_EQ(gm().subjectPusher->_motorPercent, c.fill * 0.5f + 0.5f);  // the launch strength
  }
}

TEST_F(FireButtonTest, TheSpaceBarLaunchesAndTheListenersHearItBeforeTheLaunch) {
  const int pushes = store().GetInt(ProgressKeys::AllPushingAmount);
  bool kinematicWhenAnnounced = false;
  // The hook runs inside the event call, which is the only moment at which the order of
  // announcement and launch can be seen. The bodies must still be kinematic then.
  FireChangeProbe probe([&](bool, float) { kinematicWhenAnnounced = RagdollBodies()[0]->isKinematic(); });
  const int space = Input::ScancodeFromName("Space");
  host->input().InjectKey(space, true);
  Frame();
  // With the frame before, the key is held for six frames, about 0.1 s.
  Frames(5);
  host->input().InjectKey(space, false);
  Frame();

  ASSERT_EQ(probe.calls.size(), 1u);
  EXPECT_TRUE(kinematicWhenAnnounced);
  // The launch must free the whole ragdoll, since a body left kinematic would not answer to
  // forces.
  for (RigidBody* rb : RagdollBodies()) EXPECT_FALSE(rb->isKinematic()) << rb->object().name();
  EXPECT_FALSE(Find("Subject/DirectionArrow").activeSelf());
  EXPECT_EQ(store().GetInt(ProgressKeys::AllPushingAmount), pushes + 1);
  EXPECT_TRUE(gm()._isPushed);
  EXPECT_TRUE(gm()._canRestart);
  EXPECT_TRUE(gm()._subjectPushed);
  EXPECT_EQ(Caption(), "");
  EXPECT_FALSE(Active("Canvases/Fire"));  // no vehicle: nothing left to press

  // The button's methods are called directly here because its canvas is hidden by now. Neither the
  // event nor the stored push count may move again.
  fire().OnFireButtonHold();  // no second launch
  fire().OnFireButtonRelease();
  EXPECT_EQ(probe.calls.size(), 1u);
  EXPECT_EQ(store().GetInt(ProgressKeys::AllPushingAmount), pushes + 1);
}

TEST_F(FireButtonTest, TheSpaceBarDoesNothingWhileAnAdvertisementCoversTheGame) {
  EventSystem* events = host->scene().GetService<EventSystem>();
  ASSERT_NE(events, nullptr);
  // The block is set before the key goes down, so both the press and the release fall into the
  // blocked time.
  events->SetInputBlocked(true);
  FireChangeProbe probe;
  const int space = Input::ScancodeFromName("Space");
  host->input().InjectKey(space, true);
  Frames(5);
  host->input().InjectKey(space, false);
  Frame();
  EXPECT_TRUE(probe.calls.empty());
  EXPECT_FALSE(gm()._isPushed);

  events->SetInputBlocked(false);  // the advertisement has closed: the key works again
  // A fresh press is needed because the earlier one began and ended while input was blocked.
  host->input().InjectKey(space, true);
  Frames(3);
  host->input().InjectKey(space, false);
  Frame();
  EXPECT_EQ(probe.calls.size(), 1u);
}

TEST_F(FireButtonTest, OnAVehicleTheButtonBecomesAOneShotJump) {
  // Vehicle 1 is the cart. It replaces the figure alone that SetUp placed.
  PlaceSubject(0, 1, 0);
  HoldAndRelease(0.1);
  EXPECT_EQ(Caption(), "Jump");
  EXPECT_TRUE(Active("Canvases/Fire"));
  EXPECT_FALSE(Find("Canvases/Fire/Hint").activeSelf());
  EXPECT_TRUE(gm().hasSubjectVehicle);
  Frames(3);

  std::vector<Vec2> before;
  // The velocities are read directly before the press with no frame in between, so gravity and
  // contacts cannot add to the difference measured below.
  for (RigidBody* rb : RagdollBodies()) before.push_back(rb->velocity());
  const Vec2 up = Find("Subject/Cart/Firepoint").transform().up();
  fire().OnFireButtonHold();

  const auto bodies = RagdollBodies();
  // The two lists are compared index by index, which makes sense only if the jump leaves the set
  // of bodies unchanged.
  ASSERT_EQ(bodies.size(), before.size());
  ASSERT_GE(bodies.size(), 10u);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const Vec2 gained = bodies[i]->velocity() - before[i];
    // Each body gets an impulse of 10 along the fire point's up direction, so the gain depends on
    // its mass: a body of mass 2 gains 5 units per second.
    EXPECT_NEAR(gained.x, up.x * 10 / bodies[i]->mass(), 1e-3) << bodies[i]->object().name();
    EXPECT_NEAR(gained.y, up.y * 10 / bodies[i]->mass(), 1e-3) << bodies[i]->object().name();
  }
  // The list of joints is empty at once, while the joint components are looked for only after the
  // next frame.
  EXPECT_TRUE(Find("Subject").GetComponent<SubjectStatistic>()->distanceJoint2Ds.empty());
  EXPECT_TRUE(SourceOf("jump_01").isPlaying());
  EXPECT_FALSE(gm().hasSubjectVehicle);
  EXPECT_FALSE(Active("Canvases/Fire"));
  Frame();
  EXPECT_TRUE(GameManager::GetAllChildren<DistanceJoint>(Find("Subject"), false).empty());

  // A second press finds the jump spent.
  Frames(3);
  // The head's speed and the sound's position are read with no frame before the next press, so
  // exact equality is the right test. A second jump would change the speed, and a replay would set
  // the sound back.
  const Vec2 head = Find("Subject/Ragdoll/Head").GetComponent<RigidBody>()->velocity();
  const double sound = SourceOf("jump_01").time();
  fire().OnFireButtonHold();
  EXPECT_EQ(Find("Subject/Ragdoll/Head").GetComponent<RigidBody>()->velocity().y, head.y);
  EXPECT_EQ(SourceOf("jump_01").time(), sound);
}

TEST_F(FireButtonTest, TheRestartPreparesTheNextPushInOrder) {
  // Kept only to compare addresses. The restart replaces this object, so it must not be
  // dereferenced afterwards.
  SceneObject* launched = gm().subject.get();
  HoldAndRelease(0.2);
  Frames(30);
  gm().CoinsForHitsPerPushAmount = 4;  // whatever the push earned
  gm().CoinsForBoneBreakingPerPushAmount = 5;
  gm().CoinsForAirtimePerPushAmount = 6;
  gm().CoinsForFlipsPerPushAmount = 3;
  gm().CoinsForVehicleBreakingPerPushAmount = 2;
  gm().allDamagesPerPush = {9.5f, 14};
  gm().recordHitsAmount = gm().recordFlipsAmount = 1;
  // Read after the launch, so the push just made is already counted and the restart itself must
  // add nothing.
  const int pushes = store().GetInt(ProgressKeys::AllPushingAmount);

  SceneObject* subjectWhenAnnounced = nullptr;
  // The probe notes which subject is current during the announcement. The old one there shows that
  // listeners run before the new placing.
  FireChangeProbe probe([&](bool, float) { subjectWhenAnnounced = gm().subject.get(); });
  SceneObject* subjectAtLevelRestart = nullptr;
  // The level's OnRestart event reaches its target by operation name. "Count" works here because
  // GameFixture::SetUp registers CallCounter and that operation.
  auto* counter = gm().currentLevel->AddComponent<CallCounter>();
  counter->onCount = [&] { subjectAtLevelRestart = gm().subject.get(); };
  ASSERT_TRUE(gm().currentLevel->GetComponent<LevelSettings>()->OnRestart.Add(*counter, "Count"));

  fire().Restart();
  ASSERT_EQ(probe.calls.size(), 1u);
  // A restart uses the same event as a launch. Listeners tell them apart by the flag, which is
  // false here, with a fill of 0.
  EXPECT_FALSE(probe.calls[0].released);
  EXPECT_EQ(probe.calls[0].fill, 0.f);
  EXPECT_EQ(subjectWhenAnnounced, launched);  // before the subject is placed anew
  ASSERT_NE(gm().subject.get(), launched);
  EXPECT_EQ(counter->count, 1);
  EXPECT_EQ(subjectAtLevelRestart, gm().subject.get());  // the level's restart comes last

  EXPECT_EQ(gm().CoinsForHitsPerPushAmount + gm().CoinsForBoneBreakingPerPushAmount +
                gm().CoinsForAirtimePerPushAmount + gm().CoinsForFlipsPerPushAmount +
                gm().CoinsForVehicleBreakingPerPushAmount,
            0);
  EXPECT_TRUE(gm().allDamagesPerPush.empty());
  EXPECT_EQ(gm().recordHitsAmount + gm().recordFlipsAmount, 0);
  EXPECT_FALSE(gm()._subjectPushed);
  EXPECT_FALSE(gm()._isPushed);
  EXPECT_FALSE(gm()._restarted);
  EXPECT_EQ(Caption(), "Start");
  EXPECT_EQ(Fill(), 0.f);
  EXPECT_EQ(store().GetInt(ProgressKeys::AllPushingAmount), pushes);

  // The fresh subject can be launched again.
  Frames(2);
  ASSERT_TRUE(Active("Canvases/Fire"));
  HoldAndRelease(0.1);
  EXPECT_EQ(store().GetInt(ProgressKeys::AllPushingAmount), pushes + 1);
  // The same probe is still listening: one call came from the restart and one from this launch.
  EXPECT_EQ(probe.calls.size(), 2u);
}

TEST_F(FireButtonTest, ARestartBeforeTheFirstPushDoesNothing) {
  SceneObject* placed = gm().subject.get();
  FireChangeProbe probe;
  // Nothing has been pushed yet, so the restart must neither announce itself nor replace the
  // subject that is waiting.
  fire().Restart();
  EXPECT_TRUE(probe.calls.empty());
  EXPECT_EQ(gm().subject.get(), placed);
}

}  // namespace
