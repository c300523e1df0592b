// Vector pictures: read from assets/art, rasterized at the size drawn, once per size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
