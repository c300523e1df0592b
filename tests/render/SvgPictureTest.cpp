// Vector pictures: read from assets/art, rasterized at the size drawn, once per size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "OffscreenHarness.h"
#include "platform/core/Paths.h"
#include "platform/render/MeshPatterns.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgPicture.h"

namespace hurtle {
namespace {

using test::ExpectRgb;
using test::OffscreenHarness;

// Left half red, right half left empty; 2:1.
const char* kHalves =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
    "<rect x='0' y='0' width='100' height='100' fill='#FF0000'/></svg>";

std::shared_ptr<const SvgPicture> Halves() {
  std::string error;
  auto p = SvgPicture::FromText("halves", kHalves, error);
  EXPECT_TRUE(p) << error;
  return p;
}

SpriteRenderer* AddArt(OffscreenHarness& h, Vec2 size, std::shared_ptr<const SvgPicture> art) {
  SceneObject* o = h.scene.CreateObject("Art");
  auto* s = o->AddComponent<SpriteRenderer>();
  s->shape = SpriteShape::Rectangle;
  s->size = size;
  s->art = std::move(art);
  return s;
}

TEST(SvgPicture, FillsTheRendererBoxKeepingItsTransparency) {
  OffscreenHarness h;  // 10 pixels per unit
  AddArt(h, {8, 4}, Halves());
  h.Frame();
  ExpectRgb(h.At(80, 50), 255, 0, 0);    // inside the left half
  EXPECT_TRUE(h.IsBackground(120, 50));  // the empty right half
  EXPECT_TRUE(h.IsBackground(50, 50));   // outside the box
}

TEST(SvgPicture, RasterizedOncePerSizeNotPerFrame) {
  OffscreenHarness h;
  auto art = Halves();
  AddArt(h, {8, 4}, art);
  h.Frame();
  const auto rasterized = SvgPicture::RasterizedCount();
  const auto textures = h.renderer->painter().texturesMade();
  for (int i = 0; i < 10; ++i) h.Frame();
  EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized) << "a steady frame rasterizes nothing";
  EXPECT_EQ(h.renderer->painter().texturesMade(), textures) << "a steady frame makes no texture";

  // Zooming in a little stays within the same size; zooming in four times makes one new size,
  // and coming back reuses the first.
  h.camera->orthographicSize = 4.8f;
  h.Frame();
  EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized);
  h.camera->orthographicSize = 1.25f;
  h.Frame();
  h.Frame();
  EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized + 1);
  h.camera->orthographicSize = 5;
  h.Frame();
  EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized + 1);
}

// A hit tint fades over a second on every body part: drawing it must not make a copy per frame.
TEST(SvgPicture, AFadingTintMakesNoTexturePerFrame) {
  OffscreenHarness h;
  auto* s = AddArt(h, {8, 4}, Halves());
  s->SetExtColor({0.6f, 0.1f, 0, 0});
  for (int i = 0; i < 12; ++i) h.Frame();  // the tint held still: baked into one copy
  const auto baked = h.renderer->painter().texturesMade();
  ExpectRgb(h.At(80, 50), 255, 26, 0);
  for (int i = 0; i < 30; ++i) {
    const float k = 1.f - static_cast<float>(i) / 30.f;
    // The game's hit tint: red that may be taken away, a touch of green added.
    s->SetExtColor({(i % 2 ? -0.3f : 0.6f) * k, 0.1f * k, 0, 0});
    s->color = {1, 1, 1, 0.9f + 0.1f * k};  // a flash fading out at the same time
    h.Frame();
  }
  EXPECT_LE(h.renderer->painter().texturesMade(), baked + 2) << "at most the picture and its silhouette";
  // Half way through a fade the tint shows where the picture is drawn, and nowhere else.
  s->SetExtColor({0.3f, 0.05f, 0, 0});
  s->color = Color::White();
  h.Frame();
  const Rgba tinted = h.At(80, 50);
  EXPECT_EQ(tinted.r, 255);
  EXPECT_GT(tinted.g, 0);
  EXPECT_TRUE(h.IsBackground(120, 50)) << "the tint covers only the picture";
}

TEST(SvgPicture, SizesRoundUpToBoundedPowersOfTwo) {
  const std::pair<float, int> cases[] = {{0, SvgPicture::kMinSide}, {-5, SvgPicture::kMinSide}, {8, 8},   {9, 16},
                                         {80, 128},                  {128, 128},                   {129, 256},
                                         {1e9f, SvgPicture::kMaxSide}};
  for (auto [px, side] : cases) EXPECT_EQ(SvgPicture::BucketOf(px), side) << px;
  auto art = Halves();
  auto s = art->At(80, 10);  // 2:1, so 80 wide covers the box
  ASSERT_TRUE(s);
  EXPECT_EQ(s->width(), 128);
  EXPECT_EQ(s->height(), 64);
  EXPECT_EQ(art->At(100, 50).get(), s.get()) << "the same size is the same picture";
  auto tall = art->At(10, 100);  // 100 high needs 200 wide
  EXPECT_EQ(tall->width(), 256);
  EXPECT_EQ(art->At(1e6f, 1e6f)->width(), SvgPicture::kMaxSide);
}

// Rasterized copies kept on disk between runs: a later run reads them instead of rasterizing, and
// uses a copy only when it was made from the very same text at the very same size and is whole.
class KeptRasters : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("hurtle-kept-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    folder = dir / "pictures";
    SvgPicture::KeepRastersIn(folder.string());
  }
  void TearDown() override {
    SvgPicture::KeepRastersIn({});
    std::filesystem::remove_all(dir);
  }
  // A picture as a new run reads it (FromText shares nothing with earlier pictures), at 64 × 32.
  static std::shared_ptr<const Sprite> Fresh(const char* svg) {
    std::string error;
    auto p = SvgPicture::FromText("kept", svg, error);
    EXPECT_TRUE(p) << error;
    return p ? p->At(64, 32) : nullptr;
  }
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) files.push_back(e.path());
    return files;
  }
  std::filesystem::path dir, folder;
};

std::string BytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

const char* kBlueHalves =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>"
    "<rect x='0' y='0' width='100' height='100' fill='#0000FF'/></svg>";

TEST_F(KeptRasters, ALaterRunReadsTheKeptCopyInsteadOfRasterizing) {
  const auto made = Fresh(kHalves);
  ASSERT_TRUE(made);
  ASSERT_EQ(Files().size(), 1u);
  const auto rasterized = SvgPicture::RasterizedCount();
  const auto kept = SvgPicture::KeptCount();
  const auto read = Fresh(kHalves);
  ASSERT_TRUE(read);
  EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized);
  EXPECT_EQ(SvgPicture::KeptCount(), kept + 1);
  EXPECT_EQ(read->width(), made->width());
  EXPECT_EQ(read->height(), made->height());
  EXPECT_EQ(read->pixels(), made->pixels());

  // Another text, or the same at another size, is another copy.
  const auto blue = Fresh(kBlueHalves);
  EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized + 1);
  EXPECT_NE(blue->pixels(), made->pixels());
  std::string error;
  SvgPicture::FromText("kept", kHalves, error)->At(128, 64);
  EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized + 2);
  EXPECT_EQ(Files().size(), 3u);
}

TEST_F(KeptRasters, ADamagedOrForeignCopyCostsOnlyTheRasterizing) {
  namespace fs = std::filesystem;
  // The copy of the blue picture, to be put where the red one's copy lies (as two texts whose
  // names collide would).
  SvgPicture::KeepRastersIn((dir / "other").string());
  ASSERT_TRUE(Fresh(kBlueHalves));
  const fs::path foreign = fs::directory_iterator(dir / "other")->path();
  SvgPicture::KeepRastersIn(folder.string());

  using Damage = void (*)(const fs::path& file, const fs::path& foreign);
  const struct {
    const char* what;
    Damage damage;
  } cases[] = {
      {"cut short", [](const fs::path& f, const fs::path&) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"empty", [](const fs::path& f, const fs::path&) { fs::resize_file(f, 0); }},
      {"a byte of the pixels changed",
       [](const fs::path& f, const fs::path&) {
         std::string b = BytesOf(f);
         b[b.size() - 6] = static_cast<char>(b[b.size() - 6] ^ 0x5A);
         WriteBytes(f, b);
       }},
      {"trailing bytes", [](const fs::path& f, const fs::path&) { WriteBytes(f, BytesOf(f) + "xx"); }},
      {"not a copy at all", [](const fs::path& f, const fs::path&) { WriteBytes(f, std::string(4000, 'q')); }},
      {"another picture's copy", [](const fs::path& f, const fs::path& other) { fs::copy_file(other, f, fs::copy_options::overwrite_existing); }},
      {"a folder in its place",
       [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         fs::create_directories(f / "x");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    const auto made = Fresh(kHalves);
    ASSERT_TRUE(made);
    ASSERT_EQ(Files().size(), 1u);
    c.damage(Files()[0], foreign);
    const auto rasterized = SvgPicture::RasterizedCount();
    const auto again = Fresh(kHalves);
    ASSERT_TRUE(again);
    EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized + 1) << "rasterized anew";
    EXPECT_EQ(again->pixels(), made->pixels()) << "and the right picture";
  }
}

TEST_F(KeptRasters, AFolderThatCannotBeMadeCostsOnlyTheRasterizing) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "plain") << "a file, not a folder";
  SvgPicture::KeepRastersIn((dir / "plain" / "pictures").string());
  const auto rasterized = SvgPicture::RasterizedCount();
  const auto first = Fresh(kHalves);
  const auto second = Fresh(kHalves);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(SvgPicture::RasterizedCount(), rasterized + 2);
  EXPECT_EQ(first->pixels(), second->pixels());
  const std::uint8_t* left = first->pixels().data() + 4 * (16 * 64 + 10);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[2], 0) << "the red half, as drawn";
}

TEST(SvgPicture, RefusesNamesOutsideTheFolderAndFilesThatAreNotPictures) {
  namespace fs = std::filesystem;
  const std::string previous = Paths::AssetsDir();
  const fs::path dir = fs::temp_directory_path() / ("hurtle_svg_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir / "art");
  std::ofstream(dir / "art" / "good.svg") << kHalves;
  std::ofstream(dir / "art" / "text.svg") << "not a picture at all";
  std::ofstream(dir / "art" / "huge.svg") << std::string(SvgPicture::kMaxFileBytes + 1, ' ');
  std::ofstream(dir / "outside.svg") << kHalves;
  Paths::SetAssetsDir(dir.string());
  const std::pair<const char*, const char*> refused[] = {
      {"../outside", "below assets/art"}, {"/etc/passwd", "below assets/art"}, {"", "below assets/art"},
      {"missing", "cannot read"},         {"huge", "larger than"},             {"text", "not a readable"}};
  for (auto [name, why] : refused) {
    std::string error;
    EXPECT_FALSE(SvgPicture::Load(name, error)) << name;
    EXPECT_NE(error.find(why), std::string::npos) << name << ": " << error;
  }
  std::string error;
  auto good = SvgPicture::Load("good", error);
  ASSERT_TRUE(good) << error;
  EXPECT_FLOAT_EQ(good->aspect(), 2.f);
  EXPECT_EQ(SvgPicture::Load("good", error).get(), good.get()) << "loaded once and shared";
  Paths::SetAssetsDir(previous);
  fs::remove_all(dir);
}

// The grounds' pictures repeat along a ground (and a fill also upwards): a picture's last column
// (row) lies next to its first, so the two must match about as well as neighbouring columns do.
TEST(SvgPicture, GroundPatternsRepeatWithoutASeam) {
  // Mean difference of two columns (or rows) of RGBA bytes.
  auto lineDiff = [](const Sprite& s, int a, int b, bool columns) {
    const int n = columns ? s.height() : s.width();
    double sum = 0;
    for (int i = 0; i < n; ++i)
      for (int ch = 0; ch < 4; ++ch) {
        const auto at = [&](int line) {
          const int x = columns ? line : i, y = columns ? i : line;
          return s.pixels()[(static_cast<std::size_t>(y) * s.width() + x) * 4 + ch];
        };
        sum += std::abs(at(a) - at(b));
      }
    return sum / (n * 4);
  };
  struct Case {
    const char* name;
    bool fill;
  };
  for (const Case c : {Case{"Soil", true}, Case{"Stone", true}, Case{"Sand", true}, Case{"Snow", true},
                       Case{"Grass", false}, Case{"Rock", false}, Case{"Sand", false}, Case{"Snow", false}}) {
    SCOPED_TRACE(std::string(c.fill ? "fill " : "edge ") + c.name);
    const auto s = c.fill ? MeshPatterns::Fill(c.name) : MeshPatterns::Edge(c.name);
    ASSERT_NE(s, nullptr);
    const float aspect = c.fill ? 1.f : MeshPatterns::kEdgeTile / (MeshPatterns::kEdgeDepth + MeshPatterns::kEdgeAbove);
    EXPECT_NEAR(static_cast<float>(s->width()) / static_cast<float>(s->height()), aspect, 0.05f);
    const int w = s->width(), h = s->height();
    EXPECT_LE(lineDiff(*s, w - 1, 0, true), 2 * lineDiff(*s, 0, 1, true) + 6) << "across the sides";
    if (c.fill) {
      EXPECT_LE(lineDiff(*s, h - 1, 0, false), 2 * lineDiff(*s, 0, 1, false) + 6) << "across top and bottom";
    }
  }
}

// A picture's proportions are read from its root element instead of a trial rasterization; they must
// be what the decoder makes of the same text, for the shipped pictures and for the ways a root
// element may state its size.
TEST(SvgPicture, ProportionsAreThoseTheDecoderGives) {
  std::vector<std::pair<std::string, std::string>> pictures = {
      {"view box only", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'><rect width='9' height='9'/></svg>"},
      {"size in px over the view box", "<svg width='30px' height=\"10\" viewBox='0 0 10 10' xmlns='http://www.w3.org/2000/svg'>"
                                       "<rect width='9' height='9'/></svg>"},
      {"commas in the view box", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0,0,40,160'><rect width='9' height='9'/></svg>"},
      {"a stroke-width is no width", "<svg\nstroke-width='7' viewBox='0 0 90 30' xmlns='http://www.w3.org/2000/svg'>"
                                     "<rect width='9' height='9'/></svg>"},
  };
  const std::filesystem::path art = std::filesystem::path(Paths::AssetsDir()) / "art";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(art)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    pictures.emplace_back(entry.path().lexically_relative(art).string(),
                          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  ASSERT_GT(pictures.size(), 20u) << "the shipped pictures were not found under " << art;
  for (const auto& [name, text] : pictures) {
    SCOPED_TRACE(name);
    std::string error;
    const auto picture = SvgPicture::FromText(name, text, error);
    ASSERT_TRUE(picture) << error;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* natural = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_NE(natural, nullptr) << IMG_GetError();
    const float w = static_cast<float>(natural->w), h = static_cast<float>(natural->h);
    SDL_FreeSurface(natural);
    // The decoder rounds its own size to whole pixels.
    EXPECT_NEAR(picture->aspect(), w / h, (w / h) * (1 / w + 1 / h)) << w << "x" << h;
  }
}

}  // namespace
}  // namespace hurtle
