/*
 * Renders small scenes and whole levels to PNG files, reads the pictures back and checks their
 * size and sampled pixels against world coordinates. Tests of the component spawn JSON objects,
 * configure a maker and run one frame, in which the picture is taken; tests of whole levels start
 * a game and call LevelScreenshot::Take instead. A tile covers 10 x 10 world units and the
 * resolution is its side in pixels, so 40 means 4 pixels per unit. PictureMap turns a world point
 * into the pixel to look up. The captured log lines serve as a second witness for tile counts,
 * tile order and the measured bounds.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Scripts/GameManager.h"
#include "Scripts/Levels/LevelSettings.h"
#include "Scripts/Utils/LevelScreenshot.h"
#include "Scripts/Utils/ScreenShotMaker.h"
#include "app/GameHost.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Resources.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Sprite.h"
#include "tests/utils/UtilsFixture.h"

namespace fs = std::filesystem;
using namespace hurtle;

namespace {

// A level in small: the camera area on the root (a trigger), a ground with a notch filled by its
// polygon mesh, and a crate near the top edge, in the last, half-used row of tiles.
std::string LevelJson(const std::string& name, float areaMaxX, float areaMaxY) {
  // The text passes through fmt::format, so literal JSON braces are doubled, while {0}, {1} and
  // {2} take the name and the area's right and top edges. The notch spans x 0..10 and y -2..0.
  // With a top edge of 10 the area is 15 units high: the second row of tiles starts at y = 5, and
  // the crate, at y 5..7, lies in it.
  return fmt::format(R"({{"name": "{0}", "components": [
      {{"type": "LevelSettings", "levelName": "{0}"}},
      {{"type": "PolygonCollider", "isTrigger": true, "paths": [[[-5, -5], [{1}, -5], [{1}, {2}], [-5, {2}]]]}}],
    "children": [
      {{"name": "Ground", "components": [
        {{"type": "PolygonCollider", "paths": [[[-5, -5], [25, -5], [25, 0], [10, 0], [10, -2], [0, -2], [0, 0], [-5, 0]]]}},
        {{"type": "PolygonMesh2D", "_colorCollider": true}},
        {{"type": "MeshRenderer", "color": [1, 0, 0, 1]}}]}},
      {{"name": "Crate", "position": [20, 6], "components": [
        {{"type": "SpriteRenderer", "size": [2, 2], "color": [0, 0, 1, 1]}}]}}]}})",
                     name, areaMaxX, areaMaxY);
}

// Picture pixel of a world point, for an area whose lower-left corner is `min`.
struct PictureMap {
  // World y grows upwards while picture rows count down from the top, hence the flip in Y. With
  // min (-5, -5), 4 pixels per unit and height 60, the point (20, 6) gives X = 25 * 4 = 100 and Y
  // = 59 - 44 = 15. The casts cut towards zero, so points should lie at or beyond min on both
  // axes.
  Vec2 min;
  float pixelsPerUnit;
  int height;
  int X(Vec2 p) const { return static_cast<int>((p.x - min.x) * pixelsPerUnit); }
  int Y(Vec2 p) const { return height - 1 - static_cast<int>((p.y - min.y) * pixelsPerUnit); }
};

// Reads four bytes per pixel, row by row. There is no bounds check, so the callers pass points
// that lie inside the picture.
Rgba Pixel(const Sprite& s, int x, int y) {
  const std::uint8_t* p = &s.pixels()[(static_cast<std::size_t>(y) * s.width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Gives each test a fresh scene on top of the folder, log and settings store of UtilsTest.
class ScreenShotMakerTest : public UtilsTest {
 protected:
  void SetUp() override {
    UtilsTest::SetUp();
    scene = std::make_unique<Scene>();
    PhysicsWorld::Of(*scene);
  }
  void TearDown() override {
    // The scene goes first, so its objects are destroyed while the settings store, the log sink
    // and the test folder are still in place.
    scene.reset();
    UtilsTest::TearDown();
  }
  // Sets up a maker but takes no picture yet: that happens in the next RunFrame, so a test sets
  // the target, colour or file name before it. The scene owns the component, and the pointer dies
  // with the scene.
  ScreenShotMaker* Maker(int resolution, const std::string& file) {
    auto* maker = scene->CreateObject("Shot")->AddComponent<ScreenShotMaker>();
    maker->_resolution = resolution;
    maker->outputPath = file;
    return maker;
  }
  std::unique_ptr<Scene> scene;
};

// One scene and the picture expected from it. Width and height are in pixels, `chunks` is the
// number of tiles, columns times rows.
struct SizeCase {
  std::string name;
  std::vector<std::string> objects;
  std::string target;  // empty: the whole scene
  int resolution;
  int width, height, chunks;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PictureSize : public ScreenShotMakerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PictureSize, FollowsTheArea) {
  const SizeCase& c = GetParam();
  for (const std::string& json : c.objects) Spawn(*scene, json);
  const std::string file = dir + "/shot.png";
  ScreenShotMaker* maker = Maker(c.resolution, file);
  // The objects must be spawned by now, because the target is looked up by name.
  if (!c.target.empty()) maker->target = scene->Find(c.target);
  scene->RunFrame(0);
  ASSERT_TRUE(maker->saved);
  auto picture = LoadPicture(file);
  EXPECT_EQ(picture->width(), c.width);
  EXPECT_EQ(picture->height(), c.height);
  // The maker logs one such line per tile, which makes the tile count visible from outside.
  const auto chunks = std::count_if(logLines.begin(), logLines.end(),
                                    [](const std::string& l) { return l.starts_with("Rendered and copied chunk "); });
  EXPECT_EQ(chunks, c.chunks);
}

const char* const kCrate = R"({"name": "Crate", "position": [20, 6], "components": [{"type": "SpriteRenderer", "size": [2, 2]}]})";

// At resolution 20 a unit is 2 pixels. The lone crate covers x 19..21 and y 5..7, and with the
// origin the area becomes 21 x 7 units, so 42 x 14 pixels. A target is measured without the
// origin: "Stack" takes A alone, 2 x 2 units or 4 x 4 pixels, where A and B together would span 23
// x 4 units. "Wide" is 25 x 15 units, so it needs 3 x 2 = 6 tiles although the picture is just 2 x
// 2 pixels.
INSTANTIATE_TEST_SUITE_P(
    Areas, PictureSize,
    ::testing::Values(
        // 0..21 × 0..7: the origin is always inside; three columns of one row.
        SizeCase{"WholeSceneReachesTheOrigin", {kCrate}, "", 20, 42, 14, 3},
        SizeCase{"TargetTakesItsFirstRendererOnly",
                 {R"({"name": "Stack", "children": [
                     {"name": "A", "position": [20, 6], "components": [{"type": "SpriteRenderer", "size": [2, 2]}]},
                     {"name": "B", "position": [40, 6], "components": [{"type": "SpriteRenderer", "size": [4, 4]}]}]})"},
                 "Stack", 20, 4, 4, 1},
        SizeCase{"TargetWithoutRendererUsesItsCollider",
                 {R"({"name": "Zone", "position": [3, 3], "components": [{"type": "BoxCollider", "size": [4, 2]}]})"},
                 "Zone", 20, 8, 4, 1},
        // 2.5 and 1.5 pixels: both round to 2.
        SizeCase{"HalvesRoundToEven",
                 {R"({"name": "Wide", "components": [{"type": "SpriteRenderer", "size": [25, 15]}]})"}, "Wide", 1, 2, 2, 6}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// Follows one picture from the log through the file header to the pixels. The area is 30 x 15
// units, and at 4 pixels per unit that makes 120 x 60 pixels.
TEST_F(ScreenShotMakerTest, ShowsTheLevelTileByTileAndLogsEveryStep) {
  Spawn(*scene, LevelJson("Level", 25, 10));
  const std::string file = dir + "/level.png";
  ScreenShotMaker* maker = Maker(40, file);
  maker->BackgroundColor = Color::Bytes(0, 200, 0);
  scene->RunFrame(0);
  ASSERT_TRUE(maker->saved);

  // The bounds are logged as max x, min y, max y, min x. The crate ends at y = 7, so the 10.00 can
  // come from nothing but the trigger polygon on the root. Tiles are numbered column:row from 1,
  // and a column is finished before the next begins; the second row counts as a full tile although
  // half of it lies outside the area.
  EXPECT_EQ(logLines, (std::vector<std::string>{
                          "Initializing camera and stuff...",
                          "Initialized successfully!",
                          "Computing level boundaries...",
                          "Boundaries computed successfuly! The computed boundaries are (25.00, -5.00, 10.00, -5.00)",
                          "Computing target image resolution and final setup...",
                          "Success! Everything seems ready to render!",
                          "Rendered and copied chunk 1:1",
                          "Rendered and copied chunk 1:2",
                          "Rendered and copied chunk 2:1",
                          "Rendered and copied chunk 2:2",
                          "Rendered and copied chunk 3:1",
                          "Rendered and copied chunk 3:2",
                          "All chunks rendered! Some final adjustments and picture should be saved!",
                          "Picture saved to " + file,
                          "All done! Always happy to help you :)",
                      }));

  // Eight bits per channel, no alpha: colour type 2 in the header.
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An assertion rather than an expectation, since the next lines index into the bytes. In a PNG,
  // 8 bytes of signature, 8 of chunk length and type and 8 of width and height come first, which
  // puts the bit depth at offset 24 and the colour type at 25.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 8);
  EXPECT_EQ(bytes[25], 2);

  auto picture = LoadPicture(file);
  ASSERT_EQ(picture->width(), 120);
  ASSERT_EQ(picture->height(), 60);
  // The same scale as the maker's: resolution 40 over 10 units is 4 pixels per unit.
  const PictureMap map{{-5, -5}, 4, 60};
  struct Sample {
    Vec2 world;
    Rgba rgb;
  };
  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, sky{0, 200, 0, 255};
  // Ground left of the notch and below it, the notch itself, the crate, then points above and
  // beside the crate and near both upper corners. The notch sample (5, -1) lands on pixel (40,
  // 43); red there would mean the mesh had filled the polygon's hull instead of its outline.
  for (const Sample& s : {Sample{{-2, -3}, red}, Sample{{5, -3}, red}, Sample{{5, -1}, sky}, Sample{{20, 6}, blue},
                          Sample{{20, 8}, sky}, Sample{{22.5f, 6}, sky}, Sample{{-4, 9.5f}, sky}, Sample{{24, 9.5f}, sky}}) {
    const Rgba got = Pixel(*picture, map.X(s.world), map.Y(s.world));
    EXPECT_EQ(std::tie(got.r, got.g, got.b), std::tie(s.rgb.r, s.rgb.g, s.rgb.b)) << "at (" << s.world.x << ", " << s.world.y << ")";
  }
}

// Both ways of measuring must give up cleanly: a target with neither renderer nor collider, and a
// scene that holds just the maker. The origin alone does not make an area.
TEST_F(ScreenShotMakerTest, StopsWhenThereIsNothingToMeasure) {
  for (bool withTarget : {true, false}) {
    SCOPED_TRACE(withTarget ? "an empty target" : "an empty scene");
    logLines.clear();
    // Replacing the scene also destroys the previous pass's maker, so the frame below runs one
    // maker.
    scene = std::make_unique<Scene>();
    SceneObject* empty = withTarget ? scene->CreateObject("Empty") : nullptr;
    const std::string file = dir + "/none.png";
    ScreenShotMaker* maker = Maker(20, file);
    maker->target = empty;
    scene->RunFrame(0);
    // `finished` says that the maker is through, not that it succeeded; `saved` tells the two
    // apart.
    EXPECT_TRUE(maker->finished);
    EXPECT_FALSE(maker->saved);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(logLines.back(), "Unfortunately no boundaries could be found :/");
  }
}

// The pictures folder is made when missing; a name with a folder part never leaves it.
TEST_F(ScreenShotMakerTest, WritesIntoThePicturesFolderByDefault) {
  const std::string pictures = dir + "/home/My Pictures";
  // The maker reads the environment at run time, so the variable is set before the first frame.
  // The folder does not exist yet.
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  struct Case {
    std::string fileName, savedAs;
  };
  // A plain name is kept. A name that climbs out, an absolute path, ".." and a missing name are
  // all replaced by the default file name, not trimmed to their last part.
  for (const Case& c : {Case{"crate.png", "crate.png"}, Case{"../escape.png", ScreenShotMaker::kDefaultFileName},
                        Case{"/tmp/elsewhere.png", ScreenShotMaker::kDefaultFileName}, Case{"..", ScreenShotMaker::kDefaultFileName},
                        Case{"", ScreenShotMaker::kDefaultFileName}}) {
    SCOPED_TRACE("fileName \"" + c.fileName + "\"");
    // Removing the whole home folder makes each pass prove again that the pictures folder gets
    // created, and clears the file of the pass before.
    fs::remove_all(dir + "/home");
    scene = std::make_unique<Scene>();
    Spawn(*scene, kCrate);
    ScreenShotMaker* maker = Maker(10, "");
    maker->fileName = c.fileName;
    scene->RunFrame(0);
    EXPECT_TRUE(maker->saved);
    EXPECT_EQ(maker->savedPath, pictures + "/" + c.savedAs);
    EXPECT_TRUE(fs::exists(pictures + "/" + c.savedAs));
    EXPECT_FALSE(fs::exists(dir + "/home/escape.png"));
    // Counts the entries next to the pictures folder, which catches a stray file under whatever
    // name it was written.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/home"), fs::directory_iterator()), 1) << "only the folder itself";
  }
  // Without the variable, or with a relative one, the pictures go to ~/Pictures.
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  // The environment belongs to the whole process, so HOME is put back at the end for the tests
  // that follow; the old value was copied to a string beforehand because setenv may invalidate the
  // pointer from getenv.
  setenv("HOME", (dir + "/home").c_str(), 1);
  setenv("XDG_PICTURES_DIR", "relative/pictures", 1);
  EXPECT_EQ(ScreenShotMaker::PicturesDir(), dir + "/home/Pictures");
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_EQ(ScreenShotMaker::PicturesDir(), dir + "/home/Pictures");
  setenv("HOME", home.c_str(), 1);
}

// Adds a small game with two levels to the scene, so that pictures can be taken by level index.
class LevelScreenshotTest : public ScreenShotMakerTest {
 protected:
  void StartGame() {
    fs::create_directories(assetsDir + "/Resources/Levels");
    // The tests count on index 0 being "Small" and index 1 "Tall", the order of the file names.
    // Each temporary stream is closed at the end of its statement, so both files are complete
    // before the cache is cleared and the game starts.
    std::ofstream(assetsDir + "/Resources/Levels/00_Small.json") << LevelJson("Small", 25, 10);
    std::ofstream(assetsDir + "/Resources/Levels/01_Tall.json") << LevelJson("Tall", 25, 25);
    Resources::ClearCache();
    SceneObject* camera = scene->CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    // The maker's own colour is not set in these tests, so the sky in the pictures has to come
    // from this camera.
    camera->AddComponent<Camera>()->backgroundColor = Color::Bytes(10, 20, 30);
    scene->BeginBuild();
    scene->CreateObject("GameManager")->AddComponent<GameManager>();
    scene->EndBuild();
    scene->RunFrame(1.0 / 60.0);
  }
};

TEST_F(LevelScreenshotTest, RendersTheChosenLevelWholeWithTheCameraBackground) {
  StartGame();
  std::string error;
  // Two pictures in a row without a frame in between: Take itself loads the level, renders it and
  // clears up.
  ASSERT_TRUE(LevelScreenshot::Take(*scene, 0, dir + "/small.png", error)) << error;
  ASSERT_TRUE(LevelScreenshot::Take(*scene, 1, dir + "/tall.png", error)) << error;

  // The first level made way for the second; the screenshot's own object is gone too.
  EXPECT_EQ(GameManager::instance->currentLevel->name(), "Tall");
  EXPECT_EQ(scene->Find("Small"), nullptr);
  EXPECT_EQ(scene->Find("LevelScreenShot"), nullptr);

  auto small = LoadPicture(dir + "/small.png");
  EXPECT_EQ(small->width(), 2100);  // 30 units at 700 pixels per 10
  EXPECT_EQ(small->height(), 1050);
  auto tall = LoadPicture(dir + "/tall.png");
  ASSERT_EQ(tall->width(), 2100);
  ASSERT_EQ(tall->height(), 2100);
  // 700 pixels per 10 units are 70 per unit. (-2, -3) falls on pixel (210, 1959), in the ground,
  // and (0, 20) on (350, 349), far above the ground and the crate.
  const PictureMap map{{-5, -5}, 70, 2100};
  const Rgba ground = Pixel(*tall, map.X({-2, -3}), map.Y({-2, -3}));
  EXPECT_EQ(std::tie(ground.r, ground.g, ground.b), std::make_tuple(255, 0, 0));
  const Rgba sky = Pixel(*tall, map.X({0, 20}), map.Y({0, 20}));
  EXPECT_EQ(std::tie(sky.r, sky.g, sky.b), std::make_tuple(10, 20, 30));
}

TEST_F(LevelScreenshotTest, AScaledPictureIsSmallerAndReportsEveryTileOnce) {
  StartGame();
  std::string error;
  std::vector<std::pair<int, int>> reports;
  // The full resolution is 700, and a tenth of it is 70 pixels per tile.
  const int resolution = LevelScreenshot::ResolutionFor(0.1);
  EXPECT_EQ(resolution, 70);
  // The callback fills `reports` while Take is running, and the list is compared once it has
  // returned.
  ASSERT_TRUE(LevelScreenshot::Take(*scene, 1, dir + "/tall.png", error, resolution,
                                    [&](int done, int total) { reports.emplace_back(done, total); }))
      << error;
  auto tall = LoadPicture(dir + "/tall.png");
  EXPECT_EQ(tall->width(), 210);  // a tenth of the full 2100
  EXPECT_EQ(tall->height(), 210);
  // 30 x 30 units: three columns of three tiles.
  std::vector<std::pair<int, int>> expected;
  // The count starts at 1 and ends at the total, so a report comes after its tile and the last one
  // reads 9 of 9.
  for (int i = 1; i <= 9; ++i) expected.emplace_back(i, 9);
  EXPECT_EQ(reports, expected);
  // However small the scale, a tile keeps at least one pixel.
  EXPECT_EQ(LevelScreenshot::ResolutionFor(0.0001), 1);
}

TEST_F(LevelScreenshotTest, RefusesALevelOutsideTheCatalogue) {
  StartGame();
  // The nearest invalid index on either side of the valid range 0..1.
  for (int index : {-1, 2}) {
    std::string error;
    EXPECT_FALSE(LevelScreenshot::Take(*scene, index, dir + "/none.png", error));
    EXPECT_EQ(error, fmt::format("there is no level {}: the catalogue has 2 levels (0 to 1)", index));
    EXPECT_FALSE(fs::exists(dir + "/none.png"));
  }
}

// The game's own levels, placed by the real game scene: each picture holds the whole area the
// camera may show, the ground under the start point is drawn, and the sky is the level's colour.
class GameLevelsTest : public UtilsTest {};

TEST_F(GameLevelsTest, EachLevelRendersWholeWithItsGroundAndSky) {
  // The fixture points the assets at an empty test folder; this test needs the real ones, and the
  // cache is cleared after the switch so that nothing loaded from the other folder is used.
  Paths::SetAssetsDir(std::string(HURTLE_SOURCE_DIR) + "/assets");
  Resources::ClearCache();
  HostOptions options;
  options.inMemoryStore = true;
  options.scriptedServices = true;
  std::string error;
  auto host = GameHost::Create(options, error);
  ASSERT_TRUE(host) << error;
  host->Frame(0);
  const int levels = host->game()->LevelsAmount();
  ASSERT_GT(levels, 0);
  constexpr int kResolution = 70;  // 7 pixels per unit
  for (int i = 0; i < levels; ++i) {
    SCOPED_TRACE(fmt::format("level {}", i));
    const std::string file = fmt::format("{}/level{}.png", dir, i);
    ASSERT_TRUE(LevelScreenshot::Take(host->scene(), i, file, error, kResolution)) << error;
    // Fetched anew in each pass, because Take replaces the current level.
    SceneObject* level = host->game()->currentLevel.get();
    ASSERT_NE(level, nullptr);
    auto picture = LoadPicture(file);

    // The camera area on the root, and the origin, lie inside; the picture starts at their corner
    // or beyond it.
    const auto* area = level->GetComponent<PolygonCollider>();
    ASSERT_NE(area, nullptr);
    // Starting from zero instead of the first point brings the origin into the box, as the maker
    // does when it measures a whole scene.
    Vec2 lo{0, 0}, hi{0, 0};
    for (Vec2 p : area->GetPath(0)) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // At least, not exactly: a renderer that reaches beyond the camera area makes the picture
    // larger.
    EXPECT_GE(picture->width(), std::lround((hi.x - lo.x) * 7));
    EXPECT_GE(picture->height(), std::lround((hi.y - lo.y) * 7));

    // Where the picture's corner lies in the world follows from the maker's log line.
    const std::string line = Logged("The computed boundaries are");
    float maxX = 0, minY = 0, maxY = 0, minX = 0;
    // The order in the log is max x, min y, max y, min x. Two decimals put the corner within 0.005
    // units, about 0.035 pixels at 7 per unit, which is close enough for sampling.
    ASSERT_EQ(std::sscanf(line.c_str() + line.find('('), "(%f, %f, %f, %f)", &maxX, &minY, &maxY, &minX), 4) << line;
    // Logged returns the first match, so without this the next level would be read with this
    // level's bounds.
    logLines.clear();
    const PictureMap map{{minX, minY}, 7, picture->height()};
    // Half a unit, 3.5 pixels, inside the upper left corner of the area, where the levels are
    // expected to show plain sky.
    const Rgba sky = Pixel(*picture, map.X({lo.x + 0.5f, hi.y - 0.5f}), map.Y({lo.x + 0.5f, hi.y - 0.5f}));
    const Color background = Camera::Main(host->scene())->backgroundColor;
    EXPECT_EQ(std::tie(sky.r, sky.g, sky.b),
              std::make_tuple(std::lround(background.r * 255), std::lround(background.g * 255), std::lround(background.b * 255)));
    // Half a unit below the start point is where the ground should be. Its colour differs between
    // levels, so the check asks just for something other than the sky.
    const Vec2 underStart = level->GetComponent<LevelSettings>()->subjectStartPoint->transform().position().xy() - Vec2{0, 0.5f};
    const Rgba ground = Pixel(*picture, map.X(underStart), map.Y(underStart));
    EXPECT_NE(std::tie(ground.r, ground.g, ground.b), std::tie(sky.r, sky.g, sky.b)) << "nothing drawn under the start point";
  }
}

}  // namespace
