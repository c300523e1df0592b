// Files made to break the game, each read by the code that reads such a file in the game: every one
// is refused with an answer that names the file and where in it, quickly, and nothing aborts, throws
// or blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "Scripts/AdvertisingAndBonuses/AnalyticsReport.h"
#include "app/Registration.h"
#include "app/ReplayFile.h"
#include "platform/core/Log.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/PngFile.h"
#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {

// Gives each test a fresh directory, removed with its contents afterwards, while the type
// registration is done once for the whole suite. The crafted templates need those types: an
// unregistered BoxCollider would be refused for its name and not for its size.
class CraftedFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetStderr(false);
    LoadProjectSettings();
    RegisterAllTypes(TypeRegistry::Get());
  }
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/hurtle-crafted-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A level: a static floor under a root whose scale and collider come from the case.
std::string Level(const std::string& rootScale, const std::string& collider) {
  // Both arguments are raw JSON, so the scale may be a number or a pair. The floor is the first
  // child and the collider its one component, which is why the cases expect
  // /children/0/components/0. Sizes are judged in the world: 10000 under a scale of 10 is reported
  // as 100000 units.
  return R"({"name": "Crafted", "scale": )" + rootScale + R"(, "children": [{"name": "Floor", "components": [)" +
         collider + "]}]}";
}

// Answers "accepted" when the template loads. None of the expected pieces occur in that word, so a
// file let through by mistake fails the case and says why.
std::string TemplateError(const std::string& text) {
  std::string error;
  auto t = Template::FromText(text, "Levels/Crafted", error);
  return t ? std::string("accepted") : error;
}

// A PNG that is only its header: the size is all a decoder needs to allocate the whole picture.
void WritePngHeader(const fs::path& file, std::uint32_t width, std::uint32_t height) {
  unsigned char bytes[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Writes both sizes with the highest byte first, as PNG stores them: 30000 is 0x7530, so its
  // four bytes become 0, 0, 0x75 and 0x30. The cast keeps the lowest byte of each shifted value.
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
    bytes[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
  }
  bytes[24] = 8;  // bit depth
  bytes[25] = 6;  // RGBA
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Each case pairs a reader with pieces its answer must contain. The readers differ in what they
// return, so each lambda turns its result into one string and a single loop can judge them all.
TEST_F(CraftedFilesTest, EachIsRefusedWithWhereAndWhy) {
  const std::string header =
      R"({"hurtleReplay": 2, "version": "0.1.0", "seed": 1, "fps": 60, "clock": "2027-01-05T10:00:00", )"
      R"("developer": false, "watchFrom": 0, "store": []})";
  struct Case {
    const char* name;
    std::function<std::string()> read;  // what the game's reader answers
    std::vector<std::string> expected;   // each must be in the answer
  } cases[] = {
      {"a number beyond double's range in a template",
       [] { return TemplateError(R"({"name": "X", "components": [{"type": "CircleCollider", "radius": 1e999}]})"); },
       {"Levels/Crafted: line 1", "(at /components/0/radius)", "beyond double's range (1e999)"}},
      {"a level scaled beyond what the physics takes",
       [] { return TemplateError(Level("[1e30, 1e30]", R"({"type": "BoxCollider", "size": [2, 1]})")); },
       {"Levels/Crafted: /children/0/components/0", "world scale of (1e+30, 1e+30)"}},
      {"a level scaled to nothing",
       [] { return TemplateError(Level("[0, 0]", R"({"type": "BoxCollider", "size": [2, 1]})")); },
       {"Levels/Crafted: /children/0/components/0", "world scale"}},
      {"a radius of 0", [] { return TemplateError(Level("1", R"({"type": "CircleCollider", "radius": 0})")); },
       {"Levels/Crafted: /children/0/components/0/radius", "must be more than 0"}},
      {"a box of no width", [] { return TemplateError(Level("1", R"({"type": "BoxCollider", "size": [0, 1]})")); },
       {"/children/0/components/0/size", "must be more than 0"}},
      {"a box a hundred kilometres wide",
       [] { return TemplateError(Level("[10, 10]", R"({"type": "BoxCollider", "size": [10000, 1]})")); },
       {"/children/0/components/0/size", "100000 units"}},
      {"an edge of 5000 points",
       [] {
         // Starts with one point and adds 4999 more, each at its own x, so the count is the thing
         // to object to.
         std::string points = "[0, 0]";
         for (int i = 1; i < 5000; ++i) points += ", [" + std::to_string(i) + ", 0]";
         return TemplateError(Level("1", R"({"type": "EdgeCollider", "points": [)" + points + "]}"));
       },
       {"/children/0/components/0/points", "5000 points"}},
      {"an effect asked for two billion particles",
       [] {
         // Glint is there so that the event's target resolves and the refusal concerns the
         // argument. Two billion still fits a 32-bit int, so it is the limit on particles that
         // must catch it, not the integer range.
         return TemplateError(R"({"name": "X", "children": [{"name": "Glint", "components": [{"type": "ParticleSystem"}]}],)"
                              R"( "components": [{"type": "Button", "onClick": [{"target": "Glint:ParticleSystem",)"
                              R"( "op": "Emit", "arg": 2000000000}]}]})");
       },
       {"Levels/Crafted: /components/0/onClick/0/arg", "Emit takes a count of 0 to 100000"}},
      {"an effect with a pool of two billion particles",
       [] {
         return TemplateError(Level("1", R"({"type": "ParticleSystem", "maxParticles": 2000000000})"));
       },
       {"/children/0/components/0/maxParticles", "0 to 100000 particles"}},
      {"a number beyond double's range in the analytics file",
       [] {
         // This reader does not give up on the whole file: the line with 1e999 is counted as
         // unreadable and the next one is still counted as an event.
         std::istringstream lines("{\"event\": \"buy_level\", \"params\": {\"coins\": 1e999}}\n{\"event\": \"ok\"}\n");
         const auto c = AnalyticsReport::Count(lines);
         return "events " + std::to_string(c.total) + " unreadable " + std::to_string(c.unreadable);
       },
       {"events 1 unreadable 1"}},
      {"a replay asking for 36,288,000 frames",
       [&header] {
         ReplayFile f;
         std::string error;
         // At the header's 60 frames a second this count stands for 604,800 seconds, seven days of
         // play, from a file of two lines.
         const std::string text = header + "\n" + R"({"type": "end", "frames": 36288000, "state": {}})" + "\n";
         return ReplayFile::Parse(text, f, error) ? std::string("accepted") : error;
       },
       {"line 2 (the end)", "frames"}},
      {"a replay line of 9 MB",
       [&header] {
         ReplayFile f;
         std::string error;
         // Spaces followed by an x are no valid JSON either, so the expected "longer than" shows
         // that the length is judged before the content.
         const std::string text = header + "\n" + std::string(9u << 20, ' ') + "x\n";
         return ReplayFile::Parse(text, f, error) ? std::string("accepted") : error;
       },
       {"line 2: longer than"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = c.read();
    // Catches a reader that refuses in the end but first does the work the file asks for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "too slow to refuse";
    for (const std::string& e : c.expected) EXPECT_NE(answer.find(e), std::string::npos) << answer;
  }
}

// Files of the wrong kind where the game opens its own: never opened, so nothing blocks.
TEST_F(CraftedFilesTest, PicturesAndFilesOfTheWrongKindAreRefusedBeforeTheyAreRead) {
  std::string error;
  // Decoded at four bytes a pixel this picture would take 3.6 GB, though the file itself has 33
  // bytes.
  WritePngHeader(dir_ / "huge.png", 30000, 30000);
  EXPECT_FALSE(PngFile::CheckBeforeDecoding((dir_ / "huge.png").string(), error));
  EXPECT_NE(error.find("30000 x 30000"), std::string::npos) << error;
  WritePngHeader(dir_ / "small.png", 64, 32);
  // The same kind of header with a modest size passes, so the refusal above is about the size and
  // not about the absent picture data.
  EXPECT_TRUE(PngFile::CheckBeforeDecoding((dir_ / "small.png").string(), error)) << error;

  // Opening a FIFO to read normally waits for a writer, and none ever comes here. A reader that
  // opened it would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const std::string fifo = (dir_ / "fifo").string();
  EXPECT_FALSE(PngFile::CheckBeforeDecoding(fifo, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  // The settings store reports no error: it still hands back a store, one that is not persistent.
  EXPECT_FALSE(SettingsStore::Open(fifo)->persistent());
  ReplayFile replay;
  EXPECT_FALSE(ReplayFile::Load(fifo, replay, error));
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(AnalyticsReport::Print(fifo, out), 1);
  std::fclose(out);
}

}  // namespace
