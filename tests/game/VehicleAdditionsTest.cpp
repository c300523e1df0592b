// Joint tuner, joint blocker, motor stopper and the connection testers.
#include <fmt/format.h>

#include <cmath>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "Scripts/Vehicle Additions/JetpackConnectionTester.h"
#include "Scripts/Vehicle Additions/MotorStopper.h"
#include "Scripts/Vehicle Additions/RagdollJointBlocker.h"
#include "Scripts/Vehicle Additions/RagdollJointTuner.h"
#include "platform/core/Scene.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

// A figure of a torso and limbs hinged to it at the given local angles; `tuned` adds the joint
// tuner. The parts are siblings below "Ragdoll", as in the game's own figures.
struct Limb {
  // Local angle in degrees, written into the template as it stands.
  float angle;
  bool active = true;
};
// Builds the template as text. Limbs are named by their index, from Limb0 on, and each one starts
// with a comma because it is appended after the torso in the same list of children. All hinges get
// the same limits, -30 to 60, so a shift made by the tuner can be read directly from the result.
// Doubled braces are how fmt writes a single one.
std::string FigureJson(const std::vector<Limb>& limbs, bool tuned, float torsoAngle = 0) {
  std::string parts;
  for (std::size_t i = 0; i < limbs.size(); ++i)
    parts += fmt::format(R"(, {{"name": "Limb{}", "angle": {}, "active": {}, "components": [{{"type": "RigidBody"}},
        {{"type": "HingeJoint", "connectedBody": "Ragdoll/Torso:RigidBody", "useLimits": true,
          "limits": {{"min": -30, "max": 60}}}}]}})",
                         i, limbs[i].angle, limbs[i].active);
  return fmt::format(R"({{"name": "Figure", "components": [{{"type": "SubjectPusher", "ragdoll": "Ragdoll",
      "_headTransform": "Ragdoll/Torso"}}, {{"type": "SubjectStatistic"}},
      {{"type": "SubjectSettings", "vehicleControl": "fireButton"}}{}],
    "children": [{{"name": "Ragdoll", "children": [
      {{"name": "Torso", "angle": {}, "components": [{{"type": "RigidBody"}}]}}{}]}}]}})",
                     tuned ? R"(, {"type": "RagdollJointTuner"})" : "", torsoAngle, parts);
}

// Where a hinge lets its limb go: the connected body's angle against the limb's as placed, plus the
// limits, in degrees.
JointAngleLimits AbsoluteRange(const HingeJoint& h) {
  // This range is what tuning must preserve. With the torso at 0, a reference limb at 40 gives -40
  // and the range -70 to 20. A limb placed at 20 gives -20, and its limits shifted to -50 and 40
  // lead to the same -70 to 20. The hinge must have a connected body, as it is used without a null
  // check.
  const float rel = h.connectedBody()->object().transform().angle() - h.object().transform().angle();
  return {rel + h.limits().min, rel + h.limits().max};
}

// Brings an angle into the range above -180 up to and including 180: 350 becomes -10, -190 becomes
// 170 and -180 becomes 180. fmod keeps the sign, so both ends need a correction.
float Wrapped(float degrees) {
  float a = std::fmod(degrees, 360.f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// Starts no game of its own, because the first test has to write its assets before StartGame reads
// them.
class VehicleAdditionsTest : public GameFixture {};

TEST_F(VehicleAdditionsTest, TheTunerShiftsEachHingeByItsAngleAgainstTheReferenceFigure) {
  TempAssets assets("tuner");
  // A scene with nothing but the manager is enough here, since the level and the figures come from
  // the templates written below.
  assets.Write("scenes/Mini.json", R"({"scene": true, "children": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
  assets.Write("Resources/Levels/00_Flat.json", R"({"name": "Flat", "components": [
      {"type": "LevelSettings", "subjectStartPoint": "Start", "subjectStartPointTransport": "Start"},
      {"type": "PolygonCollider", "isTrigger": true, "paths": [[[-9, -9], [9, -9], [9, 9], [-9, 9]]]}],
    "children": [{"name": "Start"}]})");
  // The reference carries a switched-off limb, which counts for no pose.
  assets.Write("Resources/Subjects/00/00_Reference.json", FigureJson({{0}, {90, false}, {350}, {40}}, false));
  assets.Write("Resources/Subjects/01/00_Same.json", FigureJson({{0}, {350}, {40}}, true));
  assets.Write("Resources/Subjects/01/01_Bent.json", FigureJson({{15}, {10}, {20}}, true));
  assets.Write("Resources/Subjects/01/02_Extra.json", FigureJson({{0}, {350}, {40}, {5}}, true));
  // The whole figure turned by 10 degrees: every limb stands against the torso as in the reference.
  assets.Write("Resources/Subjects/01/03_Leaning.json", FigureJson({{10}, {0}, {50}}, true, 10));
  StartGame(assets.path() + "/scenes/Mini.json");
  // The limb at 90 is switched off and left out, so the reference holds 0, 350 and 40. Tuned
  // hinges are paired with these by order, not by name: Limb1 of a tuned figure is measured
  // against the 350 that the reference calls Limb2.
  ASSERT_EQ(gm()._referenceRagdollZRotations.size(), 3u);

  struct Case {
    int pose;
    std::vector<JointAngleLimits> limits;
  };
  // Expected limits for each limb in order. In pose 3 the limbs at 10, 0 and 50 on a torso at 10
  // stand at 0, -10 and 40 against it. As -10 is the same as 350, nothing shifts.
  const Case cases[] = {
      {0, {{-30, 60}, {-30, 60}, {-30, 60}}},
      // 15 further than the reference: +15; 10 against 350 is 20 further the short way: +20;
      // 20 short of 40: -20.
      {1, {{-15, 75}, {-10, 80}, {-50, 40}}},
      // A hinge the reference does not have keeps its limits.
      {2, {{-30, 60}, {-30, 60}, {-30, 60}, {-30, 60}}},
      {3, {{-30, 60}, {-30, 60}, {-30, 60}}},
  };
  gm().LoadLevel(0);
  gm().SetCurrentVehicle(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("pose {}", c.pose));
    gm().SetCurrentPose(c.pose);
    // The figure is made anew for every pose, so each case starts from the limits in its template
    // and not from those already shifted by the case before.
    gm().ReInstantiateSubject(c.pose);
    Frame();
    for (std::size_t i = 0; i < c.limits.size(); ++i) {
      JointAngleLimits l = Find(fmt::format("Subject/Ragdoll/Limb{}", i)).GetComponent<HingeJoint>()->limits();
      EXPECT_NEAR(l.min, c.limits[i].min, 1e-3) << "limb " << i;
      EXPECT_NEAR(l.max, c.limits[i].max, 1e-3) << "limb " << i;
    }
  }
  // Comes from pose 2, whose fourth hinge has no partner among the three of the reference.
  EXPECT_TRUE(Logged("more ragdoll hinges than the reference figure"));
}

TEST_F(VehicleAdditionsTest, EveryTunedPoseBendsWithinTheFiguresRanges) {
  StartGame();
  PlaceSubject(0, 0, 0);
  // Kept as plain numbers and not as hinges, because each later placement puts another figure in
  // place of this one.
  std::vector<JointAngleLimits> reference;
  for (HingeJoint* h : GameManager::GetAllChildren<HingeJoint>(Find("Subject/Ragdoll"), false))
    reference.push_back(AbsoluteRange(*h));
  ASSERT_EQ(reference.size(), 10u);
  int tuned = 0;
  // Vehicle 0 supplied the reference, so the comparison starts with the next one.
  for (int vehicle = 1; vehicle < gm().SubjectsAmount(); ++vehicle) {
    for (int pose = 0; pose < static_cast<int>(gm().allPosesList[vehicle].size()); ++pose) {
      PlaceSubject(0, vehicle, pose);
      // Poses without a tuner are passed over. The count at the end makes sure that the test did
      // not skip them all.
      if (!Find("Subject").GetComponent<RagdollJointTuner>()) continue;
      ++tuned;
      auto hinges = GameManager::GetAllChildren<HingeJoint>(Find("Subject/Ragdoll"), false);
      // Hinges are matched by their position in the list, so a different number would compare the
      // wrong limbs or read past the end of the reference.
      ASSERT_EQ(hinges.size(), reference.size());
      for (std::size_t i = 0; i < hinges.size(); ++i) {
        SCOPED_TRACE(fmt::format("vehicle {} pose {} {}", vehicle, pose, hinges[i]->object().name()));
        JointAngleLimits range = AbsoluteRange(*hinges[i]);
        // Two ranges may differ by whole turns and still be the same: -350 against 10 differs by
        // 360, which wraps to 0.
        EXPECT_NEAR(Wrapped(range.min - reference[i].min), 0, 0.01);
        EXPECT_NEAR(Wrapped(range.max - reference[i].max), 0, 0.01);
      }
    }
  }
  EXPECT_GE(tuned, 2);  // the cart's two poses at least
}

TEST_F(VehicleAdditionsTest, TheBlockerStiffensTheFigureForItsTimeAfterTheLaunch) {
  StartGame();
  PlaceSubject(0, 0, 0);
  gm().canUnblockHingesByForce = false;  // only the blocker's clock frees the hinges here
  std::vector<HingeJoint*> hinges = GameManager::GetAllChildren<HingeJoint>(Find("Subject/Ragdoll"), false);
  ASSERT_EQ(hinges.size(), 10u);
  std::vector<JointAngleLimits> designed;
  // Taken before the launch, because blocking overwrites the limits with zeros.
  for (HingeJoint* h : hinges) designed.push_back(h->limits());

  FireButton::OnFireButtonChange.Invoke(false, 0);  // a restart's announcement blocks nothing
  EXPECT_FALSE(gm().subjectPusher->_hingesBlocked);
  HoldAndRelease(0.1);
  for (HingeJoint* h : hinges) {
    // Equal limits of zero leave a hinge no room to turn, which is what makes the figure stiff.
    EXPECT_EQ(h->limits().min, 0.f) << h->object().name();
    EXPECT_EQ(h->limits().max, 0.f) << h->object().name();
  }
  const float blockTime = Find("Subject").GetComponent<RagdollJointBlocker>()->_jointsBlockTime;
  ASSERT_GT(blockTime, 0.f);
  // Stops 0.05 seconds short of the end of the block. The 0.06 that follow carry the clock just
  // 0.01 past it, so a release that comes early or late is caught.
  RunGameSeconds(blockTime - 0.05);
  EXPECT_TRUE(gm().subjectPusher->_hingesBlocked);
  RunGameSeconds(0.06);
  EXPECT_FALSE(gm().subjectPusher->_hingesBlocked);
  for (std::size_t i = 0; i < hinges.size(); ++i) {
    // The designed limits must come back exactly, not merely close to what they were.
    EXPECT_EQ(hinges[i]->limits().min, designed[i].min);
    EXPECT_EQ(hinges[i]->limits().max, designed[i].max);
  }
}

TEST_F(VehicleAdditionsTest, AMotorStopperReportsItsFirstTouchOfAnythingButTheFigure) {
  StartGame();
  Frame();
  int reports = 0;
  // The event is static and the handler refers to a local counter, so it has to be removed before
  // the test returns.
  auto id = MotorStopper::OnStopperCollide.Add([&] { ++reports; });
  // Two stoppers fall: one onto a body part, one onto the ground.
  Spawn(R"({"name": "OnFigure", "children": [
      {"name": "Part", "tag": "Ragdoll", "components": [{"type": "BoxCollider", "size": [4, 1]}]},
      {"name": "Stopper", "position": [0, 1.5], "components": [{"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.5}, {"type": "MotorStopper"}]}]})",
        {2000, 2000, 0});
  Frames(60);
  EXPECT_EQ(reports, 0);
  EXPECT_TRUE(Find("OnFigure/Stopper").activeSelf());

  Spawn(R"({"name": "OnGround", "children": [
      {"name": "Floor", "tag": "Ground", "components": [{"type": "BoxCollider", "size": [4, 1]}]},
      {"name": "Stopper", "position": [0, 1.5], "components": [{"type": "RigidBody"}, {"type": "CircleCollider", "radius": 0.5, "bounciness": 0.9}, {"type": "MotorStopper"}]}]})",
        {2100, 2000, 0});
  // The stopper is bouncy and has time to hit the floor more than once, yet only one report may
  // come. It must also have switched itself off.
  Frames(120);
  MotorStopper::OnStopperCollide.Remove(id);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(Find("OnGround/Stopper").activeSelf());
}

TEST_F(VehicleAdditionsTest, ConnectionTestersTellBrokenJointsApart) {
  StartGame();
  Frame();
  // Weights hanging from the world on joints that give at once.
  SceneObject& rig = Spawn(R"({"name": "Rig", "children": [
      {"name": "Counter", "components": [{"type": "CallCounter"}]},
      {"name": "OnFixed", "components": [{"type": "RigidBody", "mass": 5}, {"type": "FixedJoint", "breakForce": 0.01},
        {"type": "VehicleConnectionTester", "OnFixedJointDestroyed": [{"target": "Counter:CallCounter", "op": "Count"}]}]},
      {"name": "OnHinge", "position": [3, 0], "components": [{"type": "RigidBody", "mass": 5}, {"type": "HingeJoint", "breakForce": 0.01},
        {"type": "VehicleConnectionTester", "OnFixedJointDestroyed": [{"target": "Counter:CallCounter", "op": "Count"}]}]},
      {"name": "Jetpack", "position": [6, 0], "components": [{"type": "RigidBody", "mass": 5}, {"type": "HingeJoint", "breakForce": 0.01},
        {"type": "JetpackConnectionTester"}]}]})",
                           {3000, 3000, 0});
  int jetpack = 0;
  // Subscribed before any frame runs, since the joint gives way within the first few.
  rig.Find("Jetpack")->GetComponent<JetpackConnectionTester>()->OnJointsDestroyed.Add([&] { ++jetpack; });
  Frames(10);
  // Both joints must really have broken. Otherwise the silence of the hinge's tester below would
  // prove nothing.
  EXPECT_EQ(rig.Find("OnFixed")->GetComponents<Joint>().size(), 0u);
  EXPECT_EQ(rig.Find("OnHinge")->GetComponents<Joint>().size(), 0u);
  // Both testers call the same counter, so a count of 2 would mean that the broken hinge had been
  // reported as a fixed joint.
  EXPECT_EQ(rig.Find("Counter")->GetComponent<CallCounter>()->count, 1);  // the fixed joint only
  EXPECT_EQ(jetpack, 1);
}

}  // namespace
