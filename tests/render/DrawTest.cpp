// World drawing read back from an off-screen picture: material colours, shapes, order, lines, meshes.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

#include "OffscreenHarness.h"
#include "platform/render/Affine2.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace hurtle {
namespace {

using test::ExpectRgb;
using test::OffscreenHarness;

// 200 × 100 pixels showing x in [-10, 10] and y in [-5, 5]: 10 pixels per unit, origin at (100, 50).
SpriteRenderer* AddSprite(OffscreenHarness& h, Vec2 at, Vec2 size, SpriteShape shape, Color color) {
  SceneObject* o = h.scene.CreateObject("Sprite");
  o->transform().SetLocalPosition({at.x, at.y, 0});
  auto* s = o->AddComponent<SpriteRenderer>();
  s->shape = shape;
  s->size = size;
  s->color = color;
  return s;
}

struct ExtColorCase {
  const char* what;
  Color color, ext;
  int r, g, b;
};

void PrintTo(const ExtColorCase& c, std::ostream* os) { *os << c.what; }

class ExtColorOnShape : public ::testing::TestWithParam<ExtColorCase> {};

TEST_P(ExtColorOnShape, IsAddedToThePicture) {
  const ExtColorCase c = GetParam();
  OffscreenHarness h;
  auto* s = AddSprite(h, {0, 0}, {30, 30}, SpriteShape::Rectangle, c.color);
  s->material().SetColor("_ExtColor", c.ext);
  h.Frame();
  ExpectRgb(h.At(100, 50), c.r, c.g, c.b);
  EXPECT_EQ(s->material().GetColor("_ExtColor"), c.ext);
}

INSTANTIATE_TEST_SUITE_P(
    Materials, ExtColorOnShape,
    ::testing::Values(ExtColorCase{"none", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 0}, 128, 128, 128},
                      ExtColorCase{"mixed signs", {0.5f, 0.5f, 0.5f, 1}, {0.25f, -0.25f, 0.5f, 1}, 191, 64, 255},
                      ExtColorCase{"darkened to black", {0.5f, 0.5f, 0.5f, 1}, {-1, -1, -1, 1}, 0, 0, 0},
                      ExtColorCase{"clamped above white", {1, 0.5f, 0.5f, 1}, {0.8f, 0, 0, 0}, 255, 128, 128},
                      // The tint's alpha is not added: a half-transparent sprite stays half transparent.
                      ExtColorCase{"alpha kept", {1, 1, 1, 0.5f}, {0, 0, 0, 1}, 128, 128, 128}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(ExtColorOnPicture, TintsOpaquePixelsAndLeavesTransparentOnesClear) {
  OffscreenHarness h;
  // 16 × 16 pixels: the left half opaque orange, the right half transparent; 20 × 20 world units.
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 16 * 16; ++i) {
    const bool left = i % 16 < 8;
    px.insert(px.end(), {static_cast<std::uint8_t>(left ? 200 : 0), static_cast<std::uint8_t>(left ? 100 : 0),
                         static_cast<std::uint8_t>(left ? 50 : 0), static_cast<std::uint8_t>(left ? 255 : 0)});
  }
  auto* s = AddSprite(h, {0, 0}, {}, SpriteShape::Image, Color::White());
  s->sprite = Sprite::FromPixels("two halves", 16, 16, px, 0.8f);
  h.Frame();
  ExpectRgb(h.At(80, 50), 200, 100, 50);
  EXPECT_TRUE(h.IsBackground(130, 50));
  s->SetExtColor({0.2f, -0.2f, 0, 1});
  h.Frame();
  ExpectRgb(h.At(80, 50), 251, 49, 50);
  EXPECT_TRUE(h.IsBackground(130, 50)) << "the tint must not fill transparent pixels";
  s->material().SetColor("_Color", {0.5f, 1, 1, 1});
  h.Frame();
  ExpectRgb(h.At(80, 50), 151, 49, 50);
}

struct ShapeProbe {
  const char* what;
  SpriteShape shape;
  Vec2 size;
  float cornerRadius;
  std::vector<Vec2> points;
  std::vector<std::pair<Vec2, bool>> probes;  // world point, filled?
};

TEST(SpriteShapes, CoverTheirOutlinesOnly) {
  const std::vector<ShapeProbe> cases = {
      {"circle", SpriteShape::Circle, {8, 8}, 0, {}, {{{0, 0}, true}, {{3.5f, 0}, true}, {{3.3f, 3.3f}, false}}},
      {"capsule", SpriteShape::Capsule, {9, 4}, 0, {}, {{{0, 0}, true}, {{-4.2f, 0}, true}, {{-4.3f, 1.8f}, false}, {{0, 1.8f}, true}}},
      {"rounded rectangle", SpriteShape::Rectangle, {8, 8}, 2, {}, {{{3.8f, 0}, true}, {{3.8f, 3.8f}, false}, {{2.5f, 2.5f}, true}}},
      {"square corners", SpriteShape::Rectangle, {8, 8}, 0, {}, {{{3.8f, 3.8f}, true}, {{4.3f, 0}, false}}},
      // A "U": the notch between the arms stays empty.
      {"concave polygon", SpriteShape::Polygon, {}, 0, {{-4, -4}, {4, -4}, {4, 4}, {2, 4}, {2, -2}, {-2, -2}, {-2, 4}, {-4, 4}},
       {{{-3, 3}, true}, {{3, 3}, true}, {{0, 2}, false}, {{0, -3}, true}}},
  };
  for (const ShapeProbe& c : cases) {
    SCOPED_TRACE(c.what);
    OffscreenHarness h;
    auto* s = AddSprite(h, {0, 0}, c.size, c.shape, Color::White());
    s->cornerRadius = c.cornerRadius;
    s->points = c.points;
    h.Frame();
    for (auto [p, filled] : c.probes) {
      const Vec2 px = h.camera->WorldToPixel().Apply(p);
      EXPECT_EQ(!h.IsBackground(static_cast<int>(px.x), static_cast<int>(px.y)), filled) << "at " << p.x << ", " << p.y;
    }
  }
}

TEST(DrawOrder, SortingOrderThenDistance) {
  OffscreenHarness h;
  auto* front = AddSprite(h, {0, 0}, {4, 4}, SpriteShape::Rectangle, Color::Red());
  front->sortingOrder = 2;
  AddSprite(h, {0, 0}, {4, 4}, SpriteShape::Rectangle, Color::Green());  // added later, lower order
  h.Frame();
  ExpectRgb(h.At(100, 50), 255, 0, 0);
  // Same order: the farther one (larger z) is drawn first, so the nearer one covers it.
  auto* far = AddSprite(h, {5, 0}, {4, 4}, SpriteShape::Rectangle, Color::Red());
  auto* near = AddSprite(h, {5, 0}, {4, 4}, SpriteShape::Rectangle, {0, 0, 1, 1});
  near->transform().SetLocalPosition({5, 0, -1});
  far->transform().SetLocalPosition({5, 0, 1});
  h.Frame();
  ExpectRgb(h.At(150, 50), 0, 0, 255);
  near->SetEnabled(false);
  h.Frame();
  ExpectRgb(h.At(150, 50), 255, 0, 0);
}

TEST(DrawOrder, ChosenCameraReplacesTheMainOne) {
  OffscreenHarness h;
  AddSprite(h, {100, 0}, {4, 4}, SpriteShape::Rectangle, Color::Green());
  SceneObject* tile = h.scene.CreateObject("Tile camera");
  tile->transform().SetLocalPosition({100, 0, -10});
  auto* tileCamera = tile->AddComponent<Camera>();
  tileCamera->backgroundColor = {0, 0, 1, 1};
  tileCamera->SetEnabled(false);  // not the main camera
  h.Frame();
  EXPECT_TRUE(h.IsBackground(100, 50));
  h.renderer->SetCamera(tileCamera);
  h.Frame();
  ExpectRgb(h.At(100, 50), 0, 255, 0);
  ExpectRgb(h.At(5, 5), 0, 0, 255);
  h.renderer->SetCamera(nullptr);
  h.Frame();
  EXPECT_TRUE(h.IsBackground(100, 50));
}

TEST(LineRendererDraw, WidthAndColourRunFromStartToEnd) {
  OffscreenHarness h;
  auto* line = h.scene.CreateObject("Line")->AddComponent<LineRenderer>();
  line->points = {{-8, 0}, {0, 0}, {8, 0}};
  line->startWidth = 4;
  line->endWidth = 0.4f;
  line->startColor = Color::Red();
  line->endColor = {0, 0, 1, 1};
  h.Frame();
  ExpectRgb(h.At(25, 50), 242, 0, 13, 12);     // x = -7.5: nearly all start colour
  ExpectRgb(h.At(100, 50), 128, 0, 128, 12);   // half way
  EXPECT_FALSE(h.IsBackground(25, 35)) << "1.5 units above the line near its 4-unit-wide start";
  EXPECT_TRUE(h.IsBackground(175, 35)) << "the end is only 0.4 wide";
  line->SetEnabled(false);
  h.Frame();
  EXPECT_TRUE(h.IsBackground(100, 50));
}

TEST(MeshDraw, VertexColoursAndRepeatingTexture) {
  OffscreenHarness h;
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-9, -4}, {-1, -4}, {-1, 4}, {-9, 4}};
  mesh->colors = {Color::Red(), Color::Red(), {0, 0, 1, 1}, {0, 0, 1, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  h.scene.CreateObject("Coloured")->AddComponent<MeshRenderer>()->SetMesh(mesh);

  // Texture left half red, right half green; uv u runs from -0.5 to 0.5 across the quad, so the
  // picture repeats: the quad's left half shows the texture's right half (green), its right half red.
  std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};
  auto textured = std::make_shared<Mesh>();
  textured->vertices = {{1, -4}, {9, -4}, {9, 4}, {1, 4}};
  textured->uv = {{-0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {-0.5f, 1}};
  textured->triangles = {0, 1, 2, 0, 2, 3};
  auto* mr = h.scene.CreateObject("Textured")->AddComponent<MeshRenderer>();
  mr->texture = Sprite::FromPixels("red green", 2, 1, px);
  mr->SetMesh(textured);
  h.Frame();
  ExpectRgb(h.At(50, 88), 255, 0, 0, 20);  // near the bottom: red vertices
  ExpectRgb(h.At(50, 12), 0, 0, 255, 20);  // near the top: blue vertices
  ExpectRgb(h.At(125, 50), 0, 255, 0, 10);
  ExpectRgb(h.At(175, 50), 255, 0, 0, 10);

  mesh->triangles.push_back(99);  // a broken mesh is skipped, not drawn out of bounds
  h.Frame();
  EXPECT_TRUE(h.IsBackground(50, 50));
}

// A pattern repeated by tileSize keeps its world size and covers the whole mesh, even thousands of
// repetitions over one triangle (16 × 8 units at 0.25: 2048 per triangle).
TEST(MeshDraw, TiledTextureCoversTheWholeMeshAtItsWorldSize) {
  OffscreenHarness h;  // 10 pixels per unit
  std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-8, -4}, {8, -4}, {8, 4}, {-8, 4}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  auto* mr = h.scene.CreateObject("Tiled")->AddComponent<MeshRenderer>();
  mr->texture = Sprite::FromPixels("red green", 2, 1, px);
  mr->tileSize = {2, 8};  // one red and one green unit across every 2 units
  mr->SetMesh(mesh);
  h.Frame();
  for (float x = -7.5f; x < 8; x += 1) {
    const Rgba p = h.At(static_cast<int>((x + 10) * 10), 50);
    const bool red = static_cast<int>(std::floor(x)) % 2 == 0;
    ExpectRgb(p, red ? 255 : 0, red ? 0 : 255, 0, 10);
  }
  mr->tileSize = {0.25f, 0.25f};
  h.Frame();
  for (int y = 12; y < 88; y += 4)
    for (int x = 22; x < 178; x += 4) ASSERT_FALSE(h.IsBackground(x, y)) << "pixel " << x << ", " << y;
}

}  // namespace
}  // namespace hurtle
