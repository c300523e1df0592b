// Animators over small graphs: triggers and bools driving transitions, exit times, tracks of
// transform values, active flags and registered fields, events, Rebind, and graph validation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;
namespace fs = std::filesystem;

namespace {

// Drives real Animator components through whole scene frames and checks what they write to a small
// object tree. Graph text is parsed into a shared AnimatorGraph, handed to an Animator on the key
// object, and advanced by Frames; the tests then read back transforms, active flags and the test
// component's colour and hit count. Type registration has to come before parsing, because tracks
// and events name registered fields and operations. A second fixture adds a temporary assets
// directory, so that templates can load graphs by name, and plain tests cover parsing errors and
// the decoding of inline graphs.
class Tint : public Component {
 public:
  Color color = Color::White();
  // Counts calls of the registered operation, so a test can tell an event that fired once from one
  // that fired again or never.
  int hits = 0;
  void Hit() { ++hits; }
};

// The key of a level: taken (shrinks, turns red, hides, then tells its own Tint) and made ready again.
constexpr const char* kKeyGraph = R"({
  "parameters": {"KeyTaken": "trigger", "KeyReady": "trigger"},
  "entry": "Ready",
  "states": {
    "Ready": {"tracks": [{"path": "Sprite", "property": "localScale", "keys": [[0, [1, 1]]]}]},
    "Taken": {
      "tracks": [
        {"path": "Sprite", "property": "localScale", "keys": [[0, [1, 1]], [0.5, [0, 0]]]},
        {"path": "Sprite", "property": "AnimTestTint.color", "keys": [[0, [1, 1, 1, 1]], [0.5, [1, 0, 0, 1]]]},
        {"path": "Sprite", "property": "active", "keys": [[0, true], [0.5, false]]}
      ],
      "events": [{"time": 0.5, "target": "AnimTestTint", "op": "Hit"}]
    }
  },
  "transitions": [
    {"from": "Ready", "to": "Taken", "when": {"KeyTaken": true}},
    {"from": "Taken", "to": "Ready", "when": {"KeyReady": true}}
  ]
})";

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void. On a parse error the test is marked failed with the parser's message, and the null graph
// is still returned.
std::shared_ptr<const AnimatorGraph> Graph(const char* json) {
  std::string error;
  auto g = AnimatorGraph::FromText(json, "test graph", error);
  EXPECT_TRUE(g) << error;
  return g;
}

// Gives each test a fresh scene with a parent "Key" and a child "Sprite". The animator sits on the
// parent, so a track with the path "Sprite" writes to the child, while a track without a path
// writes to the parent.
class AnimatorTest : public ::testing::Test {
 protected:
  // Runs once before the tests of a suite. The graphs mention "AnimTestTint.color" and the
  // operation "Hit", and the parser refuses names the registry does not know, so this must precede
  // the first call of Make.
  static void SetUpTestSuite() {
    auto& r = TypeRegistry::Get();
    r.Register<Tint>("AnimTestTint").Field("color", &Tint::color).Operation("Hit", &Tint::Hit);
    RegisterAnimTypes(r);
  }
  // Both objects carry a Tint so that the two uses stay apart: the colour track changes the
  // child's, and the event, which has no path, hits the parent's.
  void SetUp() override {
    key = scene.CreateObject("Key");
    sprite = scene.CreateObject("Sprite", key);
    keyTint = key->AddComponent<Tint>();
    spriteTint = sprite->AddComponent<Tint>();
  }
  // Adds a new Animator on each call and does not remove an earlier one. A test that needs a
  // second animator on the same key destroys the first and runs a frame before calling this again.
  Animator* Make(const char* json) {
    auto* a = key->AddComponent<Animator>();
    a->SetGraph(Graph(json));
    return a;
  }
  // The default step of 0.1 s makes the 0.5 s "Taken" state last five frames, which is what most
  // frame counts in these tests are built on.
  void Frames(int n, double seconds = 0.1) {
    for (int i = 0; i < n; ++i) scene.RunFrame(seconds);
  }

  // The scene owns the objects and components below; the raw pointers are only valid while it
  // lives and until a test destroys what they point to.
  Scene scene;
  SceneObject* key = nullptr;
  SceneObject* sprite = nullptr;
  Tint* keyTint = nullptr;
  Tint* spriteTint = nullptr;
};

TEST_F(AnimatorTest, ATriggerDrivesItsTransitionAndIsUsedUp) {
  Animator* a = Make(kKeyGraph);
  Frames(1);
  EXPECT_EQ(a->currentState(), "Ready");

  a->SetTrigger("KeyTaken");
  EXPECT_TRUE(a->IsTriggerSet("KeyTaken"));
  // The transition is taken at the start of the frame and the whole 0.1 s counts in the new state.
  // That is a fifth of the way to the keys at 0.5 s, so scale and green are both 1 - 0.1 / 0.5 =
  // 0.8.
  Frames(1);
  EXPECT_EQ(a->currentState(), "Taken");
  EXPECT_FALSE(a->IsTriggerSet("KeyTaken"));
  EXPECT_NEAR(a->stateTime(), 0.1f, 1e-5);
  EXPECT_NEAR(sprite->transform().localScale().x, 0.8f, 1e-4);
  EXPECT_NEAR(spriteTint->color.g, 0.8f, 1e-4);
  // A bool track does not blend: it holds true from the key at 0 until the key at 0.5 is reached.
  EXPECT_TRUE(sprite->activeSelf());
  EXPECT_EQ(keyTint->hits, 0);

  // Brings the state to 0.5 s, exactly on the last keys and the event's time, so reaching a time
  // is enough to apply it. The scale keys have two numbers and leave z at 1.
  Frames(4);
  EXPECT_EQ(sprite->transform().localScale(), Vec3(0, 0, 1));
  EXPECT_EQ(spriteTint->color, Color(1, 0, 0, 1));
  EXPECT_FALSE(sprite->activeSelf());
  EXPECT_EQ(keyTint->hits, 1);
  Frames(5);
  EXPECT_EQ(keyTint->hits, 1) << "an event fires once per pass through its state";

  // A trigger reset before the animator sees it does nothing.
  a->SetTrigger("KeyReady");
  // The reset has to come before the next frame, since a frame with the trigger still set would
  // use it up and leave "Taken".
  a->ResetTrigger("KeyReady");
  Frames(1);
  EXPECT_EQ(a->currentState(), "Taken");
  a->SetTrigger("KeyReady");
  Frames(1);
  EXPECT_EQ(a->currentState(), "Ready");
  EXPECT_EQ(sprite->transform().localScale().x, 1.f);
}

// A state at rest (past its end, or without length) writes only what changes: what game code sets
// on an animated value meanwhile stays until the animator enters a state again, even the same one.
TEST_F(AnimatorTest, AStateAtRestLeavesWhatGameCodeSetUntilAStateIsEnteredAgain) {
  Animator* a = Make(kKeyGraph);
  Frames(1);
  // "Ready" has a single key at 0 and so no length. It wrote its scale on entry in the frame
  // before, and is at rest from then on.
  sprite->transform().SetLocalScale({3, 3, 1});
  Frames(3);
  EXPECT_EQ(sprite->transform().localScale().x, 3.f) << "Ready has not been entered again";
  a->SetTrigger("KeyTaken");
  // Six frames reach 0.6 s, past the 0.5 s end. At rest the state no longer writes, so the active
  // flag and colour set below must survive the next two frames.
  Frames(6);
  ASSERT_EQ(a->currentState(), "Taken");
  sprite->SetActive(true);
  spriteTint->color = Color::White();
  Frames(2);
  EXPECT_TRUE(sprite->activeSelf());
  EXPECT_EQ(spriteTint->color, Color::White());
  a->SetTrigger("KeyReady");
  Frames(1);
  EXPECT_EQ(sprite->transform().localScale().x, 1.f);
  // Rebind applies the entry state's start values at once, without waiting for a frame. The scale
  // of 2 set after it is therefore newer than the write from "Ready" and stays.
  a->Rebind();
  sprite->transform().SetLocalScale({2, 2, 1});
  Frames(1);
  EXPECT_EQ(sprite->transform().localScale().x, 2.f) << "Ready wrote its value once, at the rebind";
  a->SetTrigger("KeyTaken");
  Frames(1);
  EXPECT_NEAR(sprite->transform().localScale().x, 0.8f, 1e-4) << "a new state writes all of its tracks";
}

// In a game never drawn, the tracks that only change a picture are left out: moves and scales of
// objects holding only drawing components (here the tints), and fields of those components. The
// same tracks run when something else is in the subtree, "active" tracks and events always run,
// and an animator bound without the rule runs every track.
TEST_F(AnimatorTest, TracksOfWhatOnlyDrawsAreLeftOutWhenAsked) {
  // Stands for a component that does more than draw: the rule below answers true only for Tint, so
  // an object holding this one does not count as drawing only.
  class Solid : public Component {};
  // The rule is static and shared by all animators, so it is tied to a scope. The destructor puts
  // back the empty rule even when a test leaves the scope early, and other tests are not affected.
  struct Rule {
    Rule() {
      Animator::LeaveOutUnseen([](const Component& c) { return dynamic_cast<const Tint*>(&c) != nullptr; });
    }
    ~Rule() { Animator::LeaveOutUnseen({}); }
  };
  // Two frames put "Taken" at 0.2 s of its 0.5 s, where a running scale or green track reads 1 -
  // 0.4 = 0.6. A track left out leaves the value at 1.
  const auto take = [&](Animator* a) {
    a->SetTrigger("KeyTaken");
    Frames(2);
  };
  {
    // Must be in place before Make, because the choice of tracks belongs to the binding of the
    // animator.
    Rule rule;
    Animator* a = Make(kKeyGraph);
    take(a);
    EXPECT_EQ(sprite->transform().localScale().x, 1.f);
    EXPECT_EQ(spriteTint->color, Color::White());
    // Together with the two frames in take this makes 0.5 s, the time of the hiding key and of the
    // event.
    Frames(3);
    EXPECT_FALSE(sprite->activeSelf()) << "active tracks always run";
    EXPECT_EQ(keyTint->hits, 1) << "events always run";
    a->Destroy();
  }
  // Lets the destroyed animator go before another is added to the same key. The sprite was hidden
  // by the active track, so it is switched on again for the next part.
  Frames(1);
  sprite->SetActive(true);
  // The new object sits below the sprite, not on it. Scaling the sprite moves this child too,
  // which is why the whole subtree decides whether the scale track runs.
  SceneObject* solid = scene.CreateObject("Body", sprite);
  solid->AddComponent<Solid>();
  {
    Rule rule;
    Animator* a = Make(kKeyGraph);
    take(a);
    EXPECT_NEAR(sprite->transform().localScale().x, 0.6f, 1e-4) << "the subtree holds more than drawing";
    // The colour track is still left out: for a field only the component that holds it matters,
    // and that is a Tint.
    EXPECT_EQ(spriteTint->color, Color::White());
    a->Destroy();
  }
  Frames(1);
  sprite->SetActive(true);
  // The previous animator left the scale at 0.6 or below, so the start is set again before the
  // part without a rule.
  sprite->transform().SetLocalScale({1, 1, 1});
  Animator* a = Make(kKeyGraph);
  take(a);
  EXPECT_NEAR(sprite->transform().localScale().x, 0.6f, 1e-4);
  EXPECT_NEAR(spriteTint->color.g, 0.6f, 1e-4);
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionUsesIt) {
  Animator* a = Make(kKeyGraph);
  a->SetTrigger("KeyReady");  // nothing leaves Ready on it
  Frames(3);
  EXPECT_TRUE(a->IsTriggerSet("KeyReady"));
  // Taken is left at once on the stale trigger: the reason the key resets it when taken.
  a->SetTrigger("KeyTaken");
  // One frame can take more than one transition: "KeyTaken" leads from "Ready" to "Taken", and the
  // waiting "KeyReady" leads straight back. Both triggers are used up by it.
  Frames(1);
  EXPECT_EQ(a->currentState(), "Ready");
  EXPECT_FALSE(a->IsTriggerSet("KeyReady"));
}

TEST_F(AnimatorTest, ExitTimeCarriesTheRestOfTheFrameIntoTheNextState) {
  Animator* a = Make(R"({
    "parameters": {"Up": "trigger"},
    "states": {
      "Idle": {},
      "Up": {"tracks": [{"property": "localPosition", "keys": [[0, [0, 0]], [0.5, [0, 2]]]}]}
    },
    "transitions": [
      {"from": "*", "to": "Up", "when": {"Up": true}, "toSelf": true},
      {"from": "Up", "to": "Idle", "exitTime": 1}
    ]})");
  a->SetTrigger("Up");
  // The rise takes 0.5 s to reach 2, so at 0.3 s the height is 2 * 0.3 / 0.5 = 1.2.
  Frames(1, 0.3);
  EXPECT_EQ(a->currentState(), "Up");
  EXPECT_NEAR(key->transform().localPosition().y, 1.2f, 1e-4);
  a->SetTrigger("Up");  // a new coin label restarts the rise
  // Without the trigger this frame would carry the state from 0.3 s to 0.6 s and past its exit.
  // The transition with "toSelf" is taken first and starts the state again, so the time reads 0.3
  // s.
  Frames(1, 0.3);
  EXPECT_EQ(a->currentState(), "Up");
  EXPECT_NEAR(a->stateTime(), 0.3f, 1e-5);
  // The state goes from 0.3 s to its exit at 0.5 s, using 0.2 s of the frame; the 0.1 s left over
  // is spent in "Idle". An exit time of 1 stands for the full length of the state, not for one
  // second.
  Frames(1, 0.3);
  EXPECT_EQ(a->currentState(), "Idle");
  EXPECT_NEAR(a->stateTime(), 0.1f, 1e-5);
  EXPECT_FLOAT_EQ(key->transform().localPosition().y, 2.f) << "the state left writes its end";
}

TEST_F(AnimatorTest, BoolsHoldTheirValueAndDriveTransitions) {
  // The spike: both bools set shows it, then hides it; clearing them puts it back down.
  Animator* a = Make(R"({
    "parameters": {"ShowSpike": false, "HideSpike": false},
    "entry": "Down",
    "states": {
      "Down": {},
      "Show": {"tracks": [{"path": "Sprite", "property": "localPosition", "keys": [[0, [0, -1]], [0.2, [0, 0]]]}]},
      "Hide": {"tracks": [{"path": "Sprite", "property": "localPosition", "keys": [[0, [0, 0]], [0.2, [0, -1]]]}]},
      "Hidden": {}
    },
    "transitions": [
      {"from": "Down", "to": "Show", "when": {"ShowSpike": true}},
      {"from": "Show", "to": "Hide", "when": {"HideSpike": true}, "exitTime": 1},
      {"from": "Hide", "to": "Hidden", "exitTime": 1},
      {"from": "Hidden", "to": "Down", "when": {"ShowSpike": false, "HideSpike": false}}
    ]})");
  a->SetBool("ShowSpike", true);
  // "Show" is entered and runs to 0.1 s of its 0.2 s. The next frame reaches the exit time, but
  // the transition needs its condition as well and the state waits there.
  Frames(1);
  EXPECT_EQ(a->currentState(), "Show");
  EXPECT_TRUE(a->GetBool("ShowSpike"));
  Frames(1);
  EXPECT_EQ(a->currentState(), "Show") << "waits for HideSpike at its exit time";
  a->SetBool("HideSpike", true);
  // The exit time has already been reached, so setting the bool is enough to leave in this frame.
  // "Hide" then has 0.1 s behind it, and one more frame ends it.
  Frames(1);
  EXPECT_EQ(a->currentState(), "Hide");
  Frames(1);
  EXPECT_EQ(a->currentState(), "Hidden");
  EXPECT_FLOAT_EQ(sprite->transform().localPosition().y, -1.f);
  Frames(3);
  EXPECT_EQ(a->currentState(), "Hidden") << "bools do not wear off";
  // The way back to "Down" asks for both bools to be false, so both are cleared before the frame
  // runs.
  a->SetBool("ShowSpike", false);
  a->SetBool("HideSpike", false);
  Frames(1);
  EXPECT_EQ(a->currentState(), "Down");
}

TEST_F(AnimatorTest, RebindPutsEverythingBackAsItWasBeforeTheAnimator) {
  // These values differ from those in the graph, so the test can tell a restored value from one
  // written by a track.
  sprite->transform().SetLocalScale({2, 2, 1});
  spriteTint->color = Color(0, 0, 1, 1);
  Animator* a = Make(kKeyGraph);
  Frames(1);
  EXPECT_EQ(sprite->transform().localScale().x, 1.f);  // Ready's own track
  a->SetTrigger("KeyTaken");
  Frames(6);
  // Left unused on purpose: Rebind must drop it, otherwise the frame at the end of the test could
  // act on a trigger from before.
  a->SetTrigger("KeyReady");
  ASSERT_FALSE(sprite->activeSelf());

  a->Rebind();
  EXPECT_EQ(a->currentState(), "Ready");
  EXPECT_FALSE(a->IsTriggerSet("KeyReady"));
  EXPECT_TRUE(sprite->activeSelf());
  EXPECT_EQ(spriteTint->color, Color(0, 0, 1, 1));
  // The scale is first restored to 2 and then overwritten by the track of "Ready". Colour and
  // active flag have no track in that state, so they keep the restored values.
  EXPECT_EQ(sprite->transform().localScale().x, 1.f) << "the entry state applies at its start";
  Frames(1);
  EXPECT_EQ(a->currentState(), "Ready");
}

TEST_F(AnimatorTest, ALoopingStateWrapsItsTracksAndFiresItsEventsEveryCycle) {
  Animator* a = Make(R"({
    "states": {"Spin": {"loop": true, "length": 0.5,
      "tracks": [{"property": "localAngle", "keys": [[0, 0], [0.5, 360]]}],
      "events": [{"time": 0.25, "target": "AnimTestTint", "op": "Hit"}]}}})");
  // 16 frames make 1.6 s, or three cycles of 0.5 s and 0.1 s of a fourth. The angle is 360 * 0.1 /
  // 0.5 = 72, while stateTime keeps counting across cycles and is not wrapped.
  Frames(16);
  EXPECT_EQ(keyTint->hits, 3);  // at 0.25, 0.75 and 1.25
  EXPECT_NEAR(key->transform().localAngle(), 72.f, 1e-2);
  EXPECT_NEAR(a->stateTime(), 1.6f, 1e-5);
}

TEST_F(AnimatorTest, GameTimeAnimatorsStopAtTimeScaleZeroUnscaledOnesDoNot) {
  // No length is given, so the last key at 1 s sets it. After 0.3 s the angle is 90 * 0.3 = 27.
  const char* graph = R"({"states": {"Pulse": {"loop": true, "tracks": [{"property": "localAngle", "keys": [[0, 0], [1, 90]]}]}}})";
  Animator* game = Make(graph);
  SceneObject* other = scene.CreateObject("Other");
  auto* real = other->AddComponent<Animator>();
  real->SetGraph(Graph(graph));
  real->unscaledTime = true;
  scene.time().SetTimeScale(0);
  Frames(3);
  EXPECT_EQ(game->stateTime(), 0.f);
  EXPECT_NEAR(real->stateTime(), 0.3f, 1e-5);
  EXPECT_NEAR(other->transform().localAngle(), 27.f, 1e-3);
}

TEST_F(AnimatorTest, UnknownParametersAreIgnored) {
  Animator* a = Make(kKeyGraph);
  a->SetTrigger("Explode");
  // The name exists, but with another kind. The call must not set the trigger, or the next frame
  // would move on to "Taken".
  a->SetBool("KeyTaken", true);  // a trigger, not a bool
  Frames(1);
  EXPECT_EQ(a->currentState(), "Ready");
  EXPECT_FALSE(a->GetBool("Explode"));
}

TEST(AnimatorGraphTest, BadGraphsAreRefusedWithThePlaceOfTheError) {
  // This test has no fixture, so it registers the type itself and also works when it is run alone.
  // Otherwise the cases about the field "size" and the operation "Explode" would already fail at
  // the type name.
  TypeRegistry::Get().Register<Tint>("AnimTestTint").Field("color", &Tint::color).Operation("Hit", &Tint::Hit);
  struct Case {
    const char* json;
    const char* where;
  };
  // Each case pairs a graph with the path of the value at fault. Key times must rise, so 0.2 after
  // 0.5 is reported at keys/1, the later key. A trigger can only be asked to be true, and a
  // misspelled name such as "lenght" is an error rather than being ignored.
  const Case cases[] = {
      {R"({"states": {}})", "/states"},
      {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "B"}]})", "/transitions/0/to"},
      {R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": {"Go": true}}]})",
       "/transitions/0/when/Go"},
      {R"({"parameters": {"Go": "trigger"}, "states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": {"Go": false}}]})",
       "/transitions/0/when/Go"},
      {R"({"states": {"A": {}}, "transitions": [{"from": "*", "to": "A"}]})", "/transitions/0"},
      {R"({"parameters": {"Go": 3}, "states": {"A": {}}})", "/parameters/Go"},
      {R"({"states": {"A": {"tracks": [{"property": "Nothing.color", "keys": [[0, 1]]}]}}})", "/states/A/tracks/0/property"},
      {R"({"states": {"A": {"tracks": [{"property": "AnimTestTint.size", "keys": [[0, 1]]}]}}})", "/states/A/tracks/0/property"},
      {R"({"states": {"A": {"tracks": [{"property": "localScale", "keys": [[0.5, [1, 1]], [0.2, [2, 2]]]}]}}})",
       "/states/A/tracks/0/keys/1"},
      {R"({"states": {"A": {"tracks": [{"property": "localAngle", "keys": [[0, [1, 1]]]}]}}})", "/states/A/tracks/0/keys/0"},
      {R"({"states": {"A": {"tracks": [{"property": "AnimTestTint.color", "keys": [[0, [1, 1, 1]], [1, "#FF0000"]]}]}}})",
       "/states/A/tracks/0/keys/1"},
      {R"({"states": {"A": {"events": [{"time": 0, "target": "AnimTestTint", "op": "Explode"}]}}})", "/states/A/events/0/op"},
      {R"({"states": {"A": {"lenght": 1}}})", "/states/A/lenght"},
      {R"({"states": {"A": {}}, "entry": "B"})", "/entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_EQ(AnimatorGraph::FromText(c.json, "bad.json", error), nullptr);
    // The closing colon makes the path match in full: "/transitions/0" would otherwise also be
    // found inside "/transitions/0/to".
    EXPECT_NE(error.find(std::string("bad.json: ") + c.where + ":"), std::string::npos) << error;
  }
}

// Adds an assets directory on disk to the scene of the base fixture. The directory setting is
// global, so it is saved in SetUp and put back in TearDown.
class AnimatorTemplateTest : public AnimatorTest {
 protected:
  void SetUp() override {
    AnimatorTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("hurtle-anim-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Animations");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a template reads it.
    std::ofstream(dir / "Animations" / "KeyTest.json") << kKeyGraph;
    previousAssets = Paths::AssetsDir();
    Paths::SetAssetsDir(dir.string());
  }
  void TearDown() override {
    Paths::SetAssetsDir(previousAssets);
    fs::remove_all(dir);
  }
  // The field is pasted into the JSON as it is. A graph name must therefore bring its own quotes,
  // while an inline graph is passed as a bare object.
  std::shared_ptr<const Template> Load(const std::string& graphField, std::string& error) {
    const std::string json = R"({"name": "Key", "components": [{"type": "AnimTestTint"},
        {"type": "Animator", "graph": )" + graphField + R"(}],
      "children": [{"name": "Sprite", "components": [{"type": "AnimTestTint"}]}]})";
    return Template::FromText(json, "Key.json", error);
  }
  fs::path dir;
  std::string previousAssets;
};

TEST_F(AnimatorTemplateTest, TemplatesNameAGraphAssetOrHoldOneInline) {
  for (std::string field : {std::string("\"KeyTest\""), std::string(kKeyGraph)}) {
    std::string error;
    auto t = Load(field, error);
    ASSERT_TRUE(t) << error;
    SceneObject* copy = t->Instantiate(scene);
    auto* a = copy->GetComponent<Animator>();
    ASSERT_TRUE(a && a->graph());
    a->SetTrigger("KeyTaken");
    // The trigger was set before the first frame, so "Taken" gets all five frames and reaches 0.5
    // s, where it hides the sprite and fires its event.
    Frames(5);
    EXPECT_FALSE(copy->Find("Sprite")->activeSelf());
    EXPECT_EQ(copy->GetComponent<Tint>()->hits, 1);
    // Encoding must give back the form the template used: the asset's name for a named graph, and
    // an object for an inline one. The first character of the field, a quote or a brace, tells
    // which is expected.
    const FieldInfo* graphField = TypeRegistry::Get().Of<Animator>()->FindField("graph");
    const Data encoded = graphField->encode(*a);
    if (field.front() == '"') {
      EXPECT_EQ(encoded, Data("KeyTest"));
    } else {
      EXPECT_TRUE(encoded.isObject());
    }
  }
}

TEST_F(AnimatorTemplateTest, AMissingGraphAssetFailsTheTemplate) {
  std::string error;
  EXPECT_EQ(Load("\"NoSuchGraph\"", error), nullptr);
  EXPECT_NE(error.find("NoSuchGraph.json: no such animation file"), std::string::npos) << error;
  // This path leads to the file that SetUp wrote, so the refusal comes from the form of the name
  // and not from a missing file.
  EXPECT_EQ(Load("\"../Animations/KeyTest\"", error), nullptr);
  EXPECT_NE(error.find("not an animation asset name"), std::string::npos) << error;
}

}  // namespace

// An inline graph is decoded once for every copy of the same data, and again as soon as the data
// at that place says something else.
TEST(AnimatorGraphTest, AnInlineGraphIsDecodedAgainOnlyWhenItsDataChanges) {
  std::string error;
  Data d;
  ASSERT_TRUE(Data::Parse(R"({"parameters": {"Up": "trigger"}, "entry": "Ready", "states": {
      "Ready": {"tracks": [{"path": "", "property": "localScale", "keys": [[0, [1, 1]]]}]},
      "Taken": {"length": 0.5, "tracks": [{"path": "", "property": "localScale", "keys": [[0, [1, 1]], [0.5, [0, 0]]]}]}},
    "transitions": [{"from": "Ready", "to": "Taken", "when": {"Up": true}}]})",
                          d, error))
      << error;
  std::shared_ptr<const AnimatorGraph> first, second, changed;
  DecodeContext ctx("test", nullptr);
  FieldCodec<std::shared_ptr<const AnimatorGraph>>::Decode(d, first, ctx);
  FieldCodec<std::shared_ptr<const AnimatorGraph>>::Decode(d, second, ctx);
  ASSERT_TRUE(first) << (ctx.errors().empty() ? "" : ctx.errors().front());
  // Compares pointers, not contents: both decodes share one graph object.
  EXPECT_EQ(first, second);
  // Changes the same Data object in place. Its address stays the same, so a lookup by address
  // alone would hand out the old graph.
  d.set("entry", Data("Taken"));
  FieldCodec<std::shared_ptr<const AnimatorGraph>>::Decode(d, changed, ctx);
  ASSERT_TRUE(changed);
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed->states()[changed->entry()].name, "Taken");
  // The first graph is not altered by the new decode, so animators that hold it can go on using
  // it.
  EXPECT_EQ(first->states()[first->entry()].name, "Ready");
  EXPECT_TRUE(ctx.errors().empty());
}
