// Reaction order and object lifetimes in the scene tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

using namespace hurtle;

namespace {
// Shared log of reactions in the order they ran, which the tests compare whole, so a missing,
// extra or swapped call fails. A scene that goes away also writes its disable and destroy entries
// here. Those of the fixture's scene land after the test body has ended, and the next SetUp clears
// them.
std::vector<std::string> g_events;

// Each reaction logs itself before it calls its callback, so whatever the callback causes is
// listed after the reaction that caused it.
class Probe : public Component {
 public:
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  // Left empty unless a test sets one, hence the check before each call. The tests' lambdas
  // capture locals by reference while the fixture's scene outlives those locals. That works
  // because OnDisable and OnDestroy, which run at teardown, call no callback.
  std::function<void(Probe&)> onFrame, onStart, onCreate;
  void OnCreate() override {
    g_events.push_back(name + ".create");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override { g_events.push_back(name + ".enable"); }
  void OnStart() override {
    g_events.push_back(name + ".start");
    if (onStart) onStart(*this);
  }
  void OnStep() override { g_events.push_back(name + ".step"); }
  void OnFrame() override {
    g_events.push_back(name + ".frame");
    if (onFrame) onFrame(*this);
  }
  void OnDisable() override { g_events.push_back(name + ".disable"); }
  void OnDestroy() override { g_events.push_back(name + ".destroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    // Steps come from accumulated frame time: a frame of 0.04 runs two, and RunFrame(0.0) runs
    // starts and frames without any. Tests that pass 0.0 rely on this to keep step entries out of
    // their lists.
    scene.time().SetFixedDeltaTime(0.02f);
  }
  Scene scene;
};
}  // namespace

TEST_F(SceneTest, FrameRunsStartsThenStepsThenFrames) {
  SceneObject* o = scene.CreateObject("A");
  o->AddComponent<Probe>("a");
  // On an active object both reactions run inside AddComponent, before any frame. OnStart waits
  // for the next RunFrame.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable"}));
  g_events.clear();
  scene.RunFrame(0.04);  // two physics steps of 0.02
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.start", "a.step", "a.step", "a.frame"}));
  g_events.clear();
  scene.RunFrame(0.01);  // not enough for a step
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.frame"}));
  g_events.clear();
  scene.RunFrame(0.01);  // the accumulated 0.02 runs one step
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.step", "a.frame"}));
}

// Being inactive holds back even OnCreate, and a parent's state counts as much as the object's
// own. Activating the parent then runs create and enable at once, inside SetActive.
TEST_F(SceneTest, InactiveObjectDefersCreationUntilActivated) {
  SceneObject* parent = scene.CreateObject("P");
  parent->SetActive(false);
  SceneObject* child = scene.CreateObject("C", parent);
  child->AddComponent<Probe>("c");
  scene.RunFrame(0.0);
  EXPECT_TRUE(g_events.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.create", "c.enable"}));
  // Turning the object off and on again before a frame adds a disable and enable pair but no
  // second create, and the start still owed runs once in the next frame.
  parent->SetActive(false);
  parent->SetActive(true);
  scene.RunFrame(0.0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.create", "c.enable", "c.disable", "c.enable", "c.start", "c.frame"}));
}

TEST_F(SceneTest, ObjectsCreatedDuringAFrameStartNextFrame) {
  SceneObject* o = scene.CreateObject("A");
  auto* a = o->AddComponent<Probe>("a");
  bool spawned = false;
  a->onFrame = [&](Probe&) {
    // a.frame runs in the second frame too. Without this guard it would make another B there and
    // add b.create and b.enable to the second list.
    if (spawned) return;
    spawned = true;
    scene.CreateObject("B")->AddComponent<Probe>("b");
  };
  scene.RunFrame(0.0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.frame", "b.create", "b.enable"}));
  g_events.clear();
  scene.RunFrame(0.0);
  // Starts form their own phase ahead of the frame reactions, so b.start precedes a.frame although
  // b was added later.
  EXPECT_EQ(g_events, (std::vector<std::string>{"b.start", "a.frame", "b.frame"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndSafeFromOwnReaction) {
  SceneObject* o = scene.CreateObject("A");
  SceneObject* child = scene.CreateObject("Child", o);
  // The child's probe is added before its parent's on purpose: starts and frames then show the
  // order of adding, child first, while the teardown entries show the order of the tree, parent
  // first.
  child->AddComponent<Probe>("child");
  auto* a = o->AddComponent<Probe>("a");
  // A Ref turns false once its target is gone, which a raw pointer cannot tell. That makes it the
  // means to see when the deletion really happens.
  Ref<SceneObject> ref = o;
  Ref<Probe> childProbe = child->GetComponent<Probe>();
  a->onFrame = [&](Probe& self) {
    self.object().Destroy();
    // Reads the Ref right after Destroy, within the same reaction: the object must still exist
    // here, since its own OnFrame is running.
    g_events.push_back(ref ? "still-there" : "gone");
  };
  g_events.clear();
  scene.RunFrame(0.0);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childProbe);
  // Destroying a subtree disables all of it first and only then runs the destroy reactions, parent
  // before child in both passes.
  EXPECT_EQ(g_events, (std::vector<std::string>{"child.start", "a.start", "child.frame", "a.frame", "still-there",
                                                "a.disable", "child.disable", "a.destroy", "child.destroy"}));
  EXPECT_EQ(scene.root().childCount(), 0u);
}

TEST_F(SceneTest, DeactivatedDuringFrameSkipsRemainingReactions) {
  SceneObject* a = scene.CreateObject("A");
  SceneObject* b = scene.CreateObject("B");
  auto* pa = a->AddComponent<Probe>("a");
  b->AddComponent<Probe>("b");
  // Uses up the pending starts, so the next list holds nothing but what the deactivation causes.
  scene.RunFrame(0.0);
  g_events.clear();
  // a runs before b, so b is switched off while its own turn in the same loop is still to come.
  // Its disable is logged at once and b.frame must not follow.
  pa->onFrame = [&](Probe&) { b->SetActive(false); };
  scene.RunFrame(0.0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.frame", "b.disable"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoStartUntilEnabled) {
  SceneObject* o = scene.CreateObject("A");
  auto* p = o->AddComponent<Probe>("a");
  // AddComponent has already created and enabled the probe, so this logs a disable. The start
  // stays owed while the component is disabled and runs in the first frame after it is enabled.
  p->SetEnabled(false);
  scene.RunFrame(0.0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable", "a.disable"}));
  g_events.clear();
  p->SetEnabled(true);
  scene.RunFrame(0.0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.enable", "a.start", "a.frame"}));
}

TEST_F(SceneTest, BuildScopeHoldsReactionsUntilTheWholeCopyExists) {
  scene.BeginBuild();
  SceneObject* root = scene.CreateObject("Root");
  auto* r = root->AddComponent<Probe>("root");
  SceneObject* kid = scene.CreateObject("Kid", root);
  kid->AddComponent<Probe>("kid");
  bool sawKid = false;
  // Setting the callback after AddComponent works only inside the build scope. Outside it OnCreate
  // would already have run with an empty callback, and sawKid would stay false.
  r->onCreate = [&](Probe& self) { sawKid = self.object().Find("Kid") != nullptr; };
  EXPECT_TRUE(g_events.empty());
  scene.EndBuild();
  EXPECT_TRUE(sawKid);
  EXPECT_EQ(g_events, (std::vector<std::string>{"root.create", "root.enable", "kid.create", "kid.enable"}));
}

// Siblings that share a name are told apart by a number counted from 1, so Item#2 is the second
// one and Item#3 finds nothing. Path writes the same form that Find reads.
TEST_F(SceneTest, FindByPathWithRepeatedNames) {
  SceneObject* a = scene.CreateObject("A");
  scene.CreateObject("Item", a);
  SceneObject* second = scene.CreateObject("Item", a);
  SceneObject* deep = scene.CreateObject("Deep", second);
  EXPECT_EQ(scene.Find("A/Item#2/Deep"), deep);
  EXPECT_EQ(deep->Path(), "A/Item#2/Deep");
  EXPECT_EQ(scene.Find(deep->Path()), deep);
  EXPECT_EQ(scene.Find("A/Item#3"), nullptr);
  EXPECT_EQ(scene.Find("A/Missing"), nullptr);
}

TEST_F(SceneTest, ComponentSearchHonoursInactiveChildren) {
  SceneObject* root = scene.CreateObject("R");
  root->AddComponent<Probe>("r");
  SceneObject* off = scene.CreateObject("Off", root);
  off->AddComponent<Probe>("off");
  off->SetActive(false);
  // Under is active itself but sits below the inactive Off, so the search without inactive objects
  // must leave it out too and finds just "r".
  scene.CreateObject("Under", off)->AddComponent<Probe>("under");
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(false).size(), 1u);
  auto all = root->GetComponentsInChildren<Probe>(true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name, "r");
  EXPECT_EQ(all[1]->name, "off");
  EXPECT_EQ(all[2]->name, "under");
}

TEST_F(SceneTest, DestroyedComponentReadsMissingAndObjectSurvives) {
  SceneObject* o = scene.CreateObject("A");
  auto* p = o->AddComponent<Probe>("a");
  Ref<Probe> ref = p;
  p->Destroy();
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);  // already gone for lookups
  EXPECT_TRUE(ref);                               // but alive until the end of the frame
  scene.RunFrame(0.0);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->componentCount(), 0u);
  EXPECT_TRUE(scene.Find("A"));
}

TEST_F(SceneTest, SceneTeardownDestroysEverythingOnce) {
  {
    Scene s;
    s.CreateObject("A")->AddComponent<Probe>("a");
    s.CreateObject("B")->AddComponent<Probe>("b");
  }
  // Teardown takes the objects in reverse order of creation and finishes one, disable then
  // destroy, before it starts the next. This differs from Destroy in a frame, where the disables
  // of a subtree come first.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable", "b.disable",
                                                "b.destroy", "a.disable", "a.destroy"}));
}

// Components without per-step or per-frame reactions are dropped from those loops after their
// first call; the ones that have them must keep their calls, in order, through removals of the
// idle ones around them (the scene compacts its lists at the end of a frame).
TEST_F(SceneTest, IdleComponentsAreSkippedWithoutLosingTheBusyOnes) {
  // Overrides no reaction, so it is the kind of component the loops can drop.
  class Idle : public Component {};
  std::vector<Component*> idle;
  for (const char* name : {"a", "b", "c"}) {
    SceneObject* o = scene.CreateObject(name);
    idle.push_back(o->AddComponent<Idle>());
    o->AddComponent<Probe>(name);
  }
  // One step and one frame, enough for each Idle to have had its first calls before the removals
  // below.
  scene.RunFrame(0.02);
  idle[0]->Destroy();
  // Takes b's probe along with its Idle, whereas the line above removes just a component and
  // leaves a's probe running. That is why a and c remain in the lists and b does not.
  idle[1]->object().Destroy();
  scene.RunFrame(0.02);
  g_events.clear();
  scene.RunFrame(0.02);
  SceneObject* late = scene.CreateObject("d");
  late->AddComponent<Idle>();
  late->AddComponent<Probe>("d");
  scene.RunFrame(0.02);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.step", "c.step", "a.frame", "c.frame", "d.create", "d.enable",
                                                "d.start", "a.step", "c.step", "d.step", "a.frame", "c.frame",
                                                "d.frame"}));
}

// The per-frame loop visits only the components that were started and enabled when it last looked;
// one that an earlier reaction enables again, or disables, in the same loop is treated as the
// whole scene would be: the later one re-enabled gets its reaction now, the disabled one none.
TEST_F(SceneTest, ReactionsFollowEnablingAndDisablingWithinTheSameFrame) {
  // The five frames of 0.01 below add up to 0.05, far short of one step.
  scene.time().SetFixedDeltaTime(1);  // frames only
  std::vector<Probe*> p;
  for (const char* name : {"a", "b", "c", "d"}) p.push_back(scene.CreateObject(name)->AddComponent<Probe>(name));
  scene.RunFrame(0.01);
  p[2]->SetEnabled(false);
  scene.RunFrame(0.01);
  p[0]->onFrame = [&](Probe&) {
    p[2]->SetEnabled(true);   // after a: runs in this loop
    p[3]->SetEnabled(false);  // runs no more
  };
  p[1]->onFrame = [&](Probe&) { p[0]->SetEnabled(false); };
  g_events.clear();
  scene.RunFrame(0.01);
  // a.frame is logged first, then its callback enables c and disables d. b.frame follows and
  // disables a, whose turn is already over. c gets its frame in this same pass without a second
  // start, and d gets none.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.frame", "c.enable", "d.disable", "b.frame", "a.disable",
                                                "c.frame"}));
  p[0]->onFrame = nullptr;
  p[1]->onFrame = nullptr;
  g_events.clear();
  scene.RunFrame(0.01);
  p[3]->SetEnabled(true);
  scene.RunFrame(0.01);
  // a stays disabled from the earlier frame, so neither frame lists it. d was enabled between the
  // two and joins the second without a new start.
  EXPECT_EQ(g_events, (std::vector<std::string>{"b.frame", "c.frame", "d.enable", "b.frame", "c.frame", "d.frame"}));
}
