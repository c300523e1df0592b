// Templates: copies whose references point into the copy, nested templates, designer events, and
// one bad template per kind of validation error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/data/DesignerEvent.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

using namespace hurtle;
namespace fs = std::filesystem;

namespace {
enum class Mood { Calm = 0, Angry = 1 };

struct Entry {
  std::string name;
  int count = 0;
};

// Carries a field of each kind the tests convert from JSON, from plain numbers to lists of
// references, along with one operation without an argument and one that takes an int.
class Part : public Component {
 public:
  float weight = 1;
  int hits = 0;
  bool brave = false;
  Mood mood = Mood::Calm;
  Vec2 offset;
  Color tint;
  std::string label;
  Ref<SceneObject> buddy;
  Ref<Part> other;
  std::vector<Ref<Part>> friends;
  std::vector<Entry> entries;
  DesignerEvent onPoke;
  bool createdSawOther = false;
  // Runs while the copy is being brought to life and records whether the reference was already
  // filled in by then. Checking it later could not tell early from late.
  void OnCreate() override { createdSawOther = static_cast<bool>(other); }
  void Poke() { ++hits; }
  void Add(int n) { hits += n; }
};

class Registered : public ::testing::Test {
 protected:
  // The registry is global and ResourcesTest inherits this function, so it runs once for each of
  // the two suites. Registering the same types a second time has to work.
  static void SetUpTestSuite() {
    auto& r = TypeRegistry::Get();
    r.RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.RegisterStruct<Entry>("Entry").Field("name", &Entry::name).Field("count", &Entry::count);
    r.Register<Part>("Part")
        .Field("weight", &Part::weight)
        .Field("hits", &Part::hits)
        .Field("brave", &Part::brave)
        .Field("mood", &Part::mood)
        .Field("offset", &Part::offset)
        .Field("tint", &Part::tint)
        .Field("label", &Part::label)
        .Field("buddy", &Part::buddy)
        .Field("other", &Part::other)
        .Field("friends", &Part::friends)
        .Field("entries", &Part::entries)
        .Field("onPoke", &Part::onPoke)
        .Operation("Poke", &Part::Poke)
        .Operation("Add", &Part::Add);
  }
  // Records a failure with the parser's message but still returns the null pointer, so a test that
  // goes on to use the template can stop itself with ASSERT_TRUE.
  std::shared_ptr<const Template> Load(const std::string& json) {
    std::string error;
    auto t = Template::FromText(json, "test.json", error);
    EXPECT_TRUE(t) << error;
    return t;
  }
  Scene scene;
};

// Shows the forms a reference can take. "Body" gives the object for buddy but its Part in friends,
// because the field's type decides, while "Body/Head:Part" names the component outright. The
// events mix both forms too. Head is inactive, so references and operations are also tried on an
// object that has not come to life.
const char* kFigure = R"({
  "name": "Figure", "tag": "Ragdoll", "position": [1, 2], "angle": 10,
  "components": [{"type": "Part", "other": "Body/Head", "buddy": "Body", "mood": "Angry",
                  "friends": ["Body", "Body/Head:Part"], "tint": "#ff000080", "offset": [0.5, -1],
                  "entries": [{"name": "a", "count": 2}], "label": "Голова",
                  "onPoke": [{"target": "Body/Head:Part", "op": "Add", "arg": 5}, {"target": "Body", "op": "Poke"}]}],
  "children": [{"name": "Body", "components": [{"type": "Part", "weight": 3}],
                "children": [{"name": "Head", "active": false, "components": [{"type": "Part", "brave": true}]}]}]
})";
}  // namespace

TEST_F(Registered, CopyReferencesPointIntoTheCopy) {
  auto t = Load(kFigure);
  ASSERT_TRUE(t);
  SceneObject* a = t->Instantiate(scene);
  // The position and angle passed here replace the template's own [1, 2] and 10, while the first
  // copy keeps them.
  SceneObject* b = t->Instantiate(scene, nullptr, Vec3{50, 0, 0}, 0);
  ASSERT_TRUE(a && b);
  auto* pa = a->GetComponent<Part>();
  auto* pb = b->GetComponent<Part>();
  EXPECT_EQ(pa->other.get(), a->Find("Body/Head")->GetComponent<Part>());
  EXPECT_EQ(pb->other.get(), b->Find("Body/Head")->GetComponent<Part>());
  EXPECT_EQ(pb->buddy.get(), b->Find("Body"));
  ASSERT_EQ(pb->friends.size(), 2u);
  EXPECT_EQ(pb->friends[0].get(), b->Find("Body")->GetComponent<Part>());
  EXPECT_TRUE(pa->createdSawOther);  // fields are set before any component reacts
  EXPECT_EQ(pa->mood, Mood::Angry);
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128 out of 255.
  EXPECT_FLOAT_EQ(pa->tint.a, 128 / 255.f);
  EXPECT_EQ(pa->entries.at(0).count, 2);
  EXPECT_EQ(pa->label, "Голова");
  EXPECT_EQ(a->tag(), "Ragdoll");
  EXPECT_FALSE(a->Find("Body/Head")->activeSelf());
  EXPECT_NEAR(b->transform().position().x, 50, 1e-4);
  EXPECT_NEAR(a->transform().angle(), 10, 1e-4);

  pb->onPoke.Invoke();
  // Add reaches Head's Part with the stored argument 5 although Head is inactive, and Poke adds 1
  // on Body. The first copy stays at 0, so the event's targets belong to the copy as well.
  EXPECT_EQ(b->Find("Body/Head")->GetComponent<Part>()->hits, 5);
  EXPECT_EQ(b->Find("Body")->GetComponent<Part>()->hits, 1);
  EXPECT_EQ(a->Find("Body/Head")->GetComponent<Part>()->hits, 0);

  // The driver reads fields back through the registry, references as paths.
  const TypeInfo* type = TypeRegistry::Get().Find("Part");
  // Writes the reference as a full path from the scene root, with the component named, not as the
  // relative path the template used.
  EXPECT_EQ(type->FindField("other")->encode(*pb).asString(), b->Path() + "/Body/Head:Part");
}

TEST_F(Registered, RootFieldWrittenIntoTheTemplateReachesLaterCopies) {
  auto t = Load(R"({"components": [{"type": "Part", "hits": 1}]})");
  SceneObject* before = t->Instantiate(scene);
  // Changes the loaded template, not the copies already made: the earlier one keeps 1 and the
  // later one starts with 4. A component type that the root lacks is answered with false.
  EXPECT_TRUE(t->SetRootField("Part", "hits", Data(4)));
  EXPECT_FALSE(t->SetRootField("Missing", "hits", Data(4)));
  SceneObject* after = t->Instantiate(scene);
  EXPECT_EQ(before->GetComponent<Part>()->hits, 1);
  EXPECT_EQ(after->GetComponent<Part>()->hits, 4);
}

TEST_F(Registered, DestroyedTargetIsSkippedByDesignerEvents) {
  auto t = Load(kFigure);
  SceneObject* a = t->Instantiate(scene);
  a->Find("Body/Head")->Destroy();
  // Completes the pending destruction without running a frame. Until then Head would still exist
  // and the event would still reach it.
  scene.FlushDestroyed();
  // The first entry's target is gone and is passed over. The second must still run, which the hit
  // on Body shows.
  a->GetComponent<Part>()->onPoke.Invoke();
  EXPECT_EQ(a->Find("Body")->GetComponent<Part>()->hits, 1);
}

TEST_F(Registered, BadTemplatesNameFilePathAndExpectation) {
  // The outer object is level 1, so 255 arrays fit and the 256th is one too many. Thirteen
  // characters precede the first bracket, which puts that one at column 269. The string is a named
  // local because the table keeps just its c_str().
  const std::string tooDeep = "{\"children\": " + std::string(300, '[') + std::string(300, ']') + "}";
  struct Case {
    const char* what;
    const char* json;
    const char* expected;  // a piece of the message
  };
  // Expected pieces carry the path into the document, so a right message at the wrong place fails
  // too. For integers the wording shows how the number was read: 3000000000 fits a long long and
  // is called an integer, while 18446744073709551615 does not and is called a number. An object
  // that exists but lacks the wanted component counts as dangling as well.
  const Case cases[] = {
      {"malformed JSON", R"({"name": "X", )", "test.json: line 1"},
      {"unknown type", R"({"components": [{"type": "Nope"}]})", "test.json: /components/0/type: unknown component type \"Nope\""},
      {"unknown field", R"({"components": [{"type": "Part", "wieght": 2}]})", "/components/0/wieght: unknown field \"wieght\" of Part"},
      {"wrong value type", R"({"components": [{"type": "Part", "weight": "heavy"}]})", "/components/0/weight: expected a number, got string"},
      {"bad enum", R"({"components": [{"type": "Part", "mood": "Sad"}]})", "expected one of Mood (Calm, Angry)"},
      {"dangling reference", R"({"components": [{"type": "Part", "other": "Missing/Head"}]})", "/components/0/other: dangling reference \"Missing/Head\""},
      {"wrong component", R"({"children": [{"name": "B"}], "components": [{"type": "Part", "other": "B"}]})", "/components/0/other: dangling reference \"B\""},
      {"bad list element", R"({"components": [{"type": "Part", "entries": [{"name": 3}]}]})", "/components/0/entries/0/name: expected a string"},
      {"unknown op", R"({"components": [{"type": "Part", "onPoke": [{"target": "", "op": "Kick"}]}]})", "/components/0/onPoke/0/op: no operation \"Kick\" on Part"},
      {"bad op argument", R"({"components": [{"type": "Part", "onPoke": [{"target": "", "op": "Add", "arg": "x"}]}]})", "/components/0/onPoke/0/arg: expected an integer"},
      {"unknown layer", R"({"layer": "Lava"})", "/layer: unknown layer \"Lava\""},
      {"unknown member", R"({"children": [{"nmae": "x"}]})", "/children/0/nmae: unknown member"},
      {"missing nested template", R"({"children": [{"template": "Nowhere/Thing"}]})", "/children/0/template: no template \"Nowhere/Thing\""},
      {"nested too deep", tooDeep.c_str(), "test.json: line 1, column 269: nested more than 256 levels deep"},
      {"int beyond its range", R"({"components": [{"type": "Part", "hits": 3000000000}]})", "/components/0/hits: expected an integer from -2147483648 to 2147483647, got integer 3000000000"},
      {"whole number far beyond int", R"({"components": [{"type": "Part", "hits": 8.8e51}]})", "/components/0/hits: expected an integer from -2147483648 to 2147483647, got number"},
      {"beyond long long", R"({"components": [{"type": "Part", "hits": 18446744073709551615}]})", "/components/0/hits: expected an integer from -2147483648 to 2147483647, got number"},
      // Doubles beyond float's range would arrive as infinities.
      {"float beyond its range", R"({"components": [{"type": "Part", "weight": 1e39}]})", "/components/0/weight: expected a number from -3.4e38 to 3.4e38, got number"},
      {"vector beyond float", R"({"components": [{"type": "Part", "offset": [0, -1e300]}]})", "/components/0/offset: expected"},
      {"scale beyond float", R"({"scale": 1e39})", "/scale: expected a number from -3.4e38 to 3.4e38"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto t = Template::FromText(c.json, "test.json", error);
    EXPECT_FALSE(t) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

// Adds a small assets folder on disk for the tests that load by name. The assets directory and the
// template cache are global, so SetUp points the one at this folder and empties the other, and
// TearDown empties the cache again before the files go.
class ResourcesTest : public Registered {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("hurtle_res_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Resources/Levels");
    fs::create_directories(dir / "Resources/Items");
    fs::create_directories(dir / "scenes");
    // Written before 00_A, so a list with A first must come from sorting and not from the order in
    // which the files were made.
    Write("Resources/Levels/01_B.json", R"({"name": "B"})");
    // Nests the bomb under a new name and position and overrides one field of its Part. The bomb's
    // file sets no hits, so a 7 in the copy can come from nowhere else.
    Write("Resources/Levels/00_A.json", R"({"name": "A", "children": [{"template": "Items/Bomb", "name": "Bomb1", "position": [3, 0], "override": {"Part": {"hits": 7}}}]})");
    Write("Resources/Items/Bomb.json", R"({"name": "Bomb", "components": [{"type": "Part", "buddy": "Fuse"}], "children": [{"name": "Fuse"}]})");
    Paths::SetAssetsDir(dir.string());
    Resources::ClearCache();
  }
  void TearDown() override {
    Resources::ClearCache();
    fs::remove_all(dir);
  }
  // Replaces a file that already exists. A template loaded before that stays in the cache, so a
  // test that rewrites a file after loading it must call ClearCache.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  fs::path dir;
};

TEST_F(ResourcesTest, FolderSortedByFileNameAndNestedCopies) {
  auto levels = Resources::LoadAll("Levels");
  ASSERT_EQ(levels.size(), 2u);
  // name() is the path under Resources without the extension, while objectName() is the "name"
  // inside the JSON.
  EXPECT_EQ(levels[0]->name(), "Levels/00_A");
  EXPECT_EQ(levels[1]->objectName(), "B");
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(Resources::LoadAll("Subjects/03").empty());

  SceneObject* level = levels[0]->Instantiate(scene);
  SceneObject* bomb = level->Find("Bomb1");
  ASSERT_TRUE(bomb);
  auto* part = bomb->GetComponent<Part>();
  EXPECT_EQ(part->hits, 7);
  EXPECT_EQ(part->buddy.get(), bomb->Find("Fuse"));  // the nested copy's own reference
  EXPECT_NEAR(bomb->transform().position().x, 3, 1e-5);
}

TEST_F(ResourcesTest, CheckAllStopsAtTheFirstBrokenFile) {
  std::string error;
  // Two levels and the bomb make three files. Once one of them is broken the result is -1 in place
  // of a count.
  EXPECT_EQ(Resources::CheckAll(error), 3) << error;
  Write("Resources/Items/Bomb.json", R"({"name": "Bomb", "components": [{"type": "Part", "buddy": "Fuze"}]})");
  Resources::ClearCache();
  EXPECT_EQ(Resources::CheckAll(error), -1);
  EXPECT_NE(error.find("Bomb.json: /components/0/buddy: dangling reference \"Fuze\""), std::string::npos) << error;
}

// A game that copies one level of the catalogue reads the others without building each of them:
// the broken one is listed, its copy reports what the check would have, and once checks are back
// the same template is refused as before.
TEST_F(ResourcesTest, ChecksOnFirstCopyReportTheSameErrorsLater) {
  Write("Resources/Items/Bomb.json", R"({"name": "Bomb", "components": [{"type": "Part", "buddy": "Fuze"}]})");
  const std::string dangling = "Bomb.json: /components/0/buddy: dangling reference \"Fuze\"";
  std::string logged;
  // The sink appends to a local by reference, so it has to be removed before the test returns.
  const int sink = Log::AddSink([&](LogLevel, std::string_view text) { logged += std::string(text) + "\n"; });
  // A switch for all templates, not for one load. It is turned back off right after the copy, both
  // for the loads below and for the tests that follow.
  Template::CheckOnFirstCopy(true);
  auto levels = Resources::LoadAll("Levels");
  std::string error;
  auto bomb = Resources::Load("Items/Bomb", error);
  ASSERT_EQ(levels.size(), 2u);
  ASSERT_TRUE(bomb) << error;
  EXPECT_FALSE(bomb->checked());
  EXPECT_EQ(logged, "");  // nothing built yet, nothing reported
  SceneObject* level = levels[0]->Instantiate(scene);
  Template::CheckOnFirstCopy(false);
  Log::RemoveSink(sink);
  // The broken reference is reported to the log, yet the level is still built.
  ASSERT_TRUE(level);
  EXPECT_NE(logged.find(dangling), std::string::npos) << logged;

  // The cache is not cleared in between, so a template that was let through unchecked gets its
  // check on this load and is refused.
  EXPECT_FALSE(Resources::Load("Items/Bomb", error));
  EXPECT_NE(error.find(dangling), std::string::npos) << error;
  // Both loads are expected to give the same text, so a leftover message would let the next check
  // pass without a new error.
  error.clear();
  EXPECT_FALSE(Resources::Load("Levels/00_A", error));  // the level's check builds the bomb too
  EXPECT_NE(error.find(dangling), std::string::npos) << error;
  auto fine = Resources::Load("Levels/01_B", error);
  ASSERT_TRUE(fine) << error;
  // It was loaded unchecked with the other level above, so being checked now shows that the
  // delayed check really ran on it.
  EXPECT_TRUE(fine->checked());
}

TEST_F(ResourcesTest, SelfIncludingTemplateIsAnErrorNotARecursion) {
  Write("Resources/Items/Loop.json", R"({"children": [{"template": "Items/Loop"}]})");
  std::string error;
  EXPECT_FALSE(Resources::Load("Items/Loop", error));
  EXPECT_NE(error.find("includes itself"), std::string::npos) << error;
  // A name that climbs out of the resource folder with ../ must not yield a template either.
  EXPECT_FALSE(Resources::Load("../../etc/passwd", error));
}
