// Interface drawing read back from an off-screen picture: fills, colours, text, and canvas layout.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/WorldText.h"

namespace hurtle {
namespace {

using test::ExpectRgb;
using test::UiHarness;

constexpr Vec2 kCentre{960, 540};

struct FillCase {
  const char* what;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  std::vector<std::pair<Vec2, bool>> probes;  // offset from the image centre, filled?
};

// Quadrant probes of a 400 × 400 image.
const Vec2 TR{100, 100}, TL{-100, 100}, BL{-100, -100}, BR{100, -100};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CoversTheExpectedPart) {
  const FillCase& c = GetParam();
  UiHarness h;
  Image* img = h.AddImage(&h.canvas->object(), "Bar", {0, 0}, {400, 400}, Color::Bytes(231, 91, 91));
  img->type = ImageType::Filled;
  img->fillMethod = c.method;
  img->fillOrigin = c.origin;
  img->fillClockwise = c.clockwise;
  img->SetFillAmount(c.amount);
  h.Frame();
  for (auto [offset, filled] : c.probes) {
    const Rgba p = h.AtScreen(kCentre + offset);
    if (filled)
      ExpectRgb(p, 231, 91, 91);
    else
      ExpectRgb(p, 0, 0, 0);
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << c.what << ": probe at " << offset.x << ", " << offset.y;
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{"radial from top clockwise, a quarter", FillMethod::Radial360, 2, true, 0.25f,
                 {{TR, true}, {TL, false}, {BL, false}, {BR, false}}},
        FillCase{"radial from top anticlockwise, a quarter", FillMethod::Radial360, 2, false, 0.25f,
                 {{TR, false}, {TL, true}, {BL, false}, {BR, false}}},
        FillCase{"radial from bottom clockwise, half", FillMethod::Radial360, 0, true, 0.5f,
                 {{TR, false}, {TL, true}, {BL, true}, {BR, false}}},
        FillCase{"radial from right clockwise, three quarters", FillMethod::Radial360, 1, true, 0.75f,
                 {{TR, false}, {TL, true}, {BL, true}, {BR, true}}},
        // An eighth from the top: the wedge between 90 and 45 degrees.
        FillCase{"radial eighth", FillMethod::Radial360, 2, true, 0.125f,
                 {{Vec2{0, 150}.Rotated(-20), true}, {Vec2{0, 150}.Rotated(-60), false}, {{-20, 150}, false}}},
        FillCase{"radial empty", FillMethod::Radial360, 0, true, 0.f, {{TR, false}, {BL, false}}},
        FillCase{"radial full", FillMethod::Radial360, 0, true, 1.f, {{TR, true}, {TL, true}, {BL, true}, {BR, true}}},
        FillCase{"horizontal from left, half", FillMethod::Horizontal, 0, true, 0.5f,
                 {{{-190, 0}, true}, {{-10, 150}, true}, {{10, 0}, false}, {{190, 0}, false}}},
        FillCase{"horizontal from right, a quarter", FillMethod::Horizontal, 1, true, 0.25f,
                 {{{190, 0}, true}, {{110, 0}, true}, {{90, 0}, false}, {{-190, 0}, false}}},
        FillCase{"vertical from bottom, half", FillMethod::Vertical, 0, true, 0.5f,
                 {{{0, -190}, true}, {{0, 10}, false}}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(ImageFillAmount, IsClampedAndSimpleImagesIgnoreIt) {
  UiHarness h;
  Image* img = h.AddImage(&h.canvas->object(), "Plain", {0, 0}, {400, 400});
  img->SetFillAmount(-2);
  EXPECT_EQ(img->fillAmount, 0.f);
  img->SetFillAmount(7);
  EXPECT_EQ(img->fillAmount, 1.f);
  img->fillAmount = 0.1f;  // type Simple: the whole rectangle
  h.Frame();
  ExpectRgb(h.AtScreen(kCentre + BL), 255, 255, 255);
}

// A sliced picture keeps its border at sliceSize on any rectangle: a frame drawn red around green
// stays 40 reference pixels wide on a long thin bar and on a tall one alike.
TEST(ImageSliced, KeepsTheBorderAtOneSizeOnEveryShape) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool frame = x < 2 || x > 5 || y < 2 || y > 5;
      px.insert(px.end(), {static_cast<std::uint8_t>(frame ? 255 : 0), static_cast<std::uint8_t>(frame ? 0 : 255), 0, 255});
    }
  const auto picture = Sprite::FromPixels("frame", 8, 8, px);
  for (const Vec2 size : {Vec2{1200, 200}, Vec2{200, 800}}) {
    SCOPED_TRACE(size.x);
    UiHarness h;  // one screen pixel per reference pixel
    Image* img = h.AddImage(&h.canvas->object(), "Panel", {0, 0}, size);
    img->sprite = picture;
    img->type = ImageType::Sliced;
    img->sliceBorder = 0.25f;
    img->sliceSize = 40;
    h.Frame();
    const Vec2 lo = kCentre - size / 2, hi = kCentre + size / 2;
    for (const Vec2 p : {Vec2{lo.x + 10, kCentre.y}, Vec2{hi.x - 10, kCentre.y}, Vec2{kCentre.x, lo.y + 10},
                         Vec2{kCentre.x, hi.y - 10}, lo + Vec2{10, 10}})
      ExpectRgb(h.AtScreen(p), 255, 0, 0, 8);
    for (const Vec2 p : {kCentre, Vec2{lo.x + 60, kCentre.y}, Vec2{kCentre.x, hi.y - 60}})
      ExpectRgb(h.AtScreen(p), 0, 255, 0, 8);
  }
}

TEST(TextLabelDraw, CyrillicTextDrawsInsideItsRectangleFromACachedTexture) {
  UiHarness h;
  auto* r = h.AddRect(&h.canvas->object(), "Label", {0, 0}, {800, 200});
  auto* label = r->object().AddComponent<TextLabel>();
  label->text = "Реклама отключена!";
  label->fontSize = 64;
  label->color = Color::Green();
  h.Frame();
  int inside = 0, outside = 0, greenish = 0;
  for (int y = 0; y < 1080; y += 2)
    for (int x = 0; x < 1920; x += 2) {
      const Rgba p = h.At(x, y);
      if (p.r == 0 && p.g == 0 && p.b == 0) continue;
      const bool in = std::abs(x - 960) <= 400 && std::abs(y - 540) <= 100;
      (in ? inside : outside)++;
      if (p.g > 100 && p.r < 40 && p.b < 40) ++greenish;
    }
  EXPECT_GT(inside, 500) << "the label drew glyphs";
  EXPECT_EQ(outside, 0);
  EXPECT_GT(greenish, inside / 2) << "in the label's colour";

  const std::size_t textures = h.renderer->painter().cachedTextureCount();
  for (int i = 0; i < 5; ++i) h.Frame();
  EXPECT_EQ(h.renderer->painter().cachedTextureCount(), textures) << "unchanged text reuses its texture";

  label->SetText("");
  h.Frame();
  EXPECT_TRUE(h.IsBackground(960, 540));
}

TEST(TextLabelDraw, AlignmentPlacesTheTextInTheRectangle) {
  UiHarness h;
  auto* r = h.AddRect(&h.canvas->object(), "Label", {0, 0}, {1600, 600});
  auto* label = r->object().AddComponent<TextLabel>();
  label->text = "+25";
  label->fontSize = 80;
  auto inkColumns = [&](int x0, int x1, int y0, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; y += 3)
      for (int x = x0; x < x1; x += 3) ink += !h.IsBackground(x, y);
    return ink;
  };
  label->alignment = TextAlignment::UpperLeft;
  h.Frame();
  EXPECT_GT(inkColumns(160, 560, 240, 400), 0);
  EXPECT_EQ(inkColumns(1360, 1760, 680, 840), 0);
  label->alignment = TextAlignment::LowerRight;
  h.Frame();
  EXPECT_EQ(inkColumns(160, 560, 240, 400), 0);
  EXPECT_GT(inkColumns(1360, 1760, 680, 840), 0);
}

// Rows of the picture holding anything but the black background.
int LitRows(const test::OffscreenHarness& h) {
  int rows = 0;
  for (int y = 0; y < h.target->height(); ++y)
    for (int x = 0; x < h.target->width(); ++x)
      if (!h.IsBackground(x, y)) {
        ++rows;
        break;
      }
  return rows;
}

TEST(WorldTextDraw, AGrowingLabelMakesAFewTexturesAndIsDrawnAtItsOwnSize) {
  test::OffscreenHarness h(400, 200, 5);  // 20 pixels a unit
  auto* label = h.scene.CreateObject("Label")->AddComponent<WorldText>();
  label->text = "+7";
  label->outline = Color::Black();
  label->size = 1;
  h.Frame();
  const auto before = h.renderer->painter().texturesMade();
  for (int i = 0; i <= 80; ++i) {  // 20 to 60 pixels high in half-pixel steps, as a popping label grows
    label->size = 1 + i * 0.025f;
    h.Frame();
  }
  // Fourteen sizes of the ladder between 20 and 60 pixels, each in white and in the rim's colour.
  EXPECT_LE(h.renderer->painter().texturesMade() - before, 28u);

  label->outline = Color::Clear();
  ASSERT_EQ(WorldText::GlyphSize(42), 42);
  ASSERT_EQ(WorldText::GlyphSize(39.2f), 42);
  label->size = 2.1f;  // 42 pixels: a size the glyphs are made at
  h.Frame();
  const int made = LitRows(h);
  label->size = 1.96f;  // 39.2 pixels: made at 42 too, and drawn smaller
  h.Frame();
  EXPECT_NEAR(LitRows(h), made * 39.2f / 42.f, 1.f);
}

TEST(CanvasLayout, ScalesFromTheReferenceScreenAndFollowsAnchors) {
  UiHarness h(1280, 720);  // two thirds of the reference resolution
  auto* corner = h.AddRect(&h.canvas->object(), "Corner", {-20, -20}, {300, 100});
  corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
  auto* strip = h.AddRect(&h.canvas->object(), "Strip", {0, 40}, {-40, 80});
  strip->anchorMin = {0, 0};
  strip->anchorMax = {1, 0};
  strip->pivot = {0.5f, 0};
  h.Frame();
  EXPECT_NEAR(h.canvas->scaleFactor(), 2.f / 3.f, 1e-4f);
  const Vec2 c = corner->ScreenCenter();
  EXPECT_NEAR(c.x, 1280 - (20 + 150) * 2.f / 3.f, 0.05f);
  EXPECT_NEAR(c.y, 720 - (20 + 50) * 2.f / 3.f, 0.05f);
  EXPECT_NEAR(strip->size().x, 1920 - 40, 0.05f);
  EXPECT_NEAR(strip->ScreenCenter().y, (40 + 40) * 2.f / 3.f, 0.05f);
  EXPECT_TRUE(strip->ContainsScreenPoint({14, 30}));
  EXPECT_FALSE(strip->ContainsScreenPoint({12, 30}));

  // Code that moves the element through its transform moves it for good.
  const Vec3 local = corner->transform().localPosition();
  corner->transform().SetLocalPosition({local.x - 100, local.y, local.z});
  h.Frame();
  EXPECT_NEAR(corner->anchoredPosition().x, -120, 1e-3f);
  EXPECT_NEAR(corner->ScreenCenter().x, c.x - 100 * 2.f / 3.f, 0.05f);
  // A bigger screen keeps the anchored position and scales everything.
  h.canvas->Layout(2560, 1440);
  EXPECT_NEAR(corner->anchoredPosition().x, -120, 1e-3f);
  EXPECT_NEAR(corner->ScreenCenter().x, 2560 - (120 + 150) * 4.f / 3.f, 0.05f);
}

TEST(CanvasLayout, LaterCanvasesAndLaterSiblingsDrawOnTop) {
  UiHarness h;
  h.AddImage(&h.canvas->object(), "Back", {0, 0}, {200, 200}, Color::Red());
  h.AddImage(&h.canvas->object(), "Front sibling", {50, 0}, {200, 200}, Color::Green());
  Canvas* under = h.AddCanvas(-1);
  h.AddImage(&under->object(), "Under", {-150, 0}, {200, 200}, {0, 0, 1, 1});
  h.Frame();
  ExpectRgb(h.AtScreen(kCentre + Vec2{20, 0}), 0, 255, 0);
  ExpectRgb(h.AtScreen(kCentre + Vec2{-80, 0}), 255, 0, 0);  // canvas order -1 is drawn first
  ExpectRgb(h.AtScreen(kCentre + Vec2{-220, 0}), 0, 0, 255);
  h.canvas->object().SetActive(false);
  h.Frame();
  ExpectRgb(h.AtScreen(kCentre + Vec2{-80, 0}), 0, 0, 255);
}

struct CoverCase {
  const char* what;
  Vec2 size;     // the cover's size in reference pixels (the screen is 1920 x 1080)
  float alpha;   // the cover's opacity
  bool covers;   // whether the world and the canvas below go undrawn
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }

class CanvasCover : public ::testing::TestWithParam<CoverCase> {};

// A front cover hides the world and the canvases under it, which are then not drawn at all; the
// picture is the one drawing everything gives. A cover that lets anything show is no cover.
TEST_P(CanvasCover, HidesWhatIsUnderItOnlyWhenOpaqueAndWhole) {
  const CoverCase& c = GetParam();
  UiHarness h;
  SceneObject* world = h.scene.CreateObject("World");
  auto* square = world->AddComponent<SpriteRenderer>();
  square->size = {4, 4};
  square->color = Color::Red();
  h.AddImage(&h.canvas->object(), "Under", {-400, 0}, {200, 200}, Color::Green());
  Canvas* cover = h.AddCanvas(5);
  h.AddImage(&cover->object(), "Sky", {0, 0}, c.size, {0.2f, 0.4f, 0.8f, c.alpha});
  h.AddImage(&cover->object(), "Play", {0, -300}, {300, 100}, Color::White());
  h.Frame();
  EXPECT_EQ(h.renderer->drawnRenderables(), c.covers ? 0 : 1);
  EXPECT_EQ(cover->CoversScreen(1920, 1080), c.covers);
  std::vector<Rgba> culled;
  for (int y = 0; y < 1080; y += 7)
    for (int x = 0; x < 1920; x += 7) culled.push_back(h.At(x, y));
  // The same frame with every layer drawn.
  h.renderer->SetCoverTest({});
  h.Frame();
  std::size_t i = 0, differ = 0;
  for (int y = 0; y < 1080; y += 7)
    for (int x = 0; x < 1920; x += 7, ++i) {
      const Rgba p = h.At(x, y);
      differ += p.r != culled[i].r || p.g != culled[i].g || p.b != culled[i].b;
    }
  EXPECT_EQ(differ, 0u) << "the cover changed the picture";
  ExpectRgb(h.AtScreen(kCentre + Vec2{0, -300}), 255, 255, 255);
}

INSTANTIATE_TEST_SUITE_P(Covers, CanvasCover,
                         ::testing::Values(CoverCase{"whole_and_opaque", {1920, 1080}, 1, true},
                                           CoverCase{"larger_than_the_screen", {2400, 1400}, 1, true},
                                           CoverCase{"translucent", {1920, 1080}, 0.9f, false},
                                           CoverCase{"one_pixel_short", {1919, 1080}, 1, false}));

// A canvas inside another (a question over a list) has the root's scale once, is placed by its
// rectangle, and draws and takes the pointer in its own order, above canvases between the two.
TEST(CanvasLayout, ANestedCanvasIsScaledOnceAndLayeredByItsOwnOrder) {
  UiHarness h(1280, 720);
  Canvas* list = h.canvas;  // order 0
  h.AddImage(&list->object(), "Card", {-300, 0}, {200, 200}, Color::Red());
  Canvas* bar = h.AddCanvas(20);
  h.AddImage(&bar->object(), "Bar", {300, 0}, {200, 200}, Color::Green());
  auto* nestedRect = h.AddRect(&list->object(), "Question", {0, 0}, {0, 0});
  nestedRect->anchorMin = {0, 0};
  nestedRect->anchorMax = {1, 1};
  Canvas* question = nestedRect->object().AddComponent<Canvas>();
  question->sortingOrder = 25;
  Image* backdrop = h.AddImage(&question->object(), "Backdrop", {0, 0}, {0, 0}, {0, 0, 1, 1});
  backdrop->rect()->anchorMin = {0, 0};
  backdrop->rect()->anchorMax = {1, 1};
  UiRect* dialog = h.AddRect(&question->object(), "Dialog", {0, 0}, {600, 300});
  h.Frame();

  EXPECT_TRUE(question->isNested());
  EXPECT_NEAR(question->scaleFactor(), 2.f / 3.f, 1e-4f);
  const Vec2 lo = dialog->transform().TransformPoint(dialog->rectMin());
  const Vec2 hi = dialog->transform().TransformPoint(dialog->rectMax());
  EXPECT_NEAR(hi.x - lo.x, 400, 0.05f);  // 600 reference pixels at 2/3, not at 4/9
  EXPECT_NEAR(hi.y - lo.y, 200, 0.05f);
  // The backdrop covers the card below it and the bar of order 20 between the two.
  ExpectRgb(h.AtScreen({640 - 200, 360}), 0, 0, 255);
  ExpectRgb(h.AtScreen({640 + 200, 360}), 0, 0, 255);
  ExpectRgb(h.AtScreen({2, 2}), 0, 0, 255);
  ExpectRgb(h.AtScreen({1277, 717}), 0, 0, 255);
  EXPECT_EQ(h.events->RaycastTop(h.scene, {640 + 200, 360}), backdrop);
  EXPECT_EQ(h.events->RaycastTop(h.scene, {640 - 200, 360}), backdrop);

  // Hidden, it gives both back.
  question->object().SetActive(false);
  h.Frame();
  ExpectRgb(h.AtScreen({640 - 200, 360}), 255, 0, 0);
  ExpectRgb(h.AtScreen({640 + 200, 360}), 0, 255, 0);
  EXPECT_NE(h.events->RaycastTop(h.scene, {640 + 200, 360}), backdrop);
}

}  // namespace
}  // namespace hurtle
