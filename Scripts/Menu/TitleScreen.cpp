#include "Scripts/Menu/TitleScreen.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <initializer_list>
#include <string>

#include "Scripts/Menu/CataloguePicture.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/SvgPicture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

using namespace hurtle;

namespace {

// The scene's sizes, in reference pixels (a world unit is 100, as the pictures are drawn).
constexpr float kUnit = 100;
constexpr float kGroundTop = 230;        // the grass surface above the screen's bottom
constexpr float kFillTile = 300;         // grounds/fill_soil: 3 world units square
constexpr float kEdgeWidth = 200;        // grounds/edge_grass: 2 long, 0.6 below and 0.15 above
constexpr float kEdgeBelow = 60, kEdgeAbove = 15;
constexpr float kTile = 1920;            // the backdrop strips repeat every 1920 (art.py TITLE_TILE)
constexpr float kCovered = 4200;         // wide enough for any window's canvas
// The rider's box about the cart's ground point, and its wheels (art.py RIDER_BOX, RIDER_WHEELS).
// The rider is drawn larger than in play: it is the cover's hero.
constexpr float kRiderScale = 1.6f, kRiderUnit = kUnit * kRiderScale;
constexpr float kRiderLeft = -1.2f * kRiderUnit, kRiderWidth = 2.4f * kRiderUnit, kRiderHeight = 2.2f * kRiderUnit;
constexpr float kWheelX = 0.7f * kRiderUnit, kWheelY = 0.3f * kRiderUnit, kWheelSize = 0.6f * kRiderUnit;
constexpr float kRiderX = -560;          // left of Play and of the tagline

// The levels' grass ground, in its colours.
const Color kSoil = Color::Bytes(0x5B, 0x8A, 0x3C), kGrass = Color::Bytes(0x76, 0xB9, 0x47);
const Color kSkyTop = Color::Bytes(0x8F, 0xCB, 0xEF);  // the top band of title/sky

/// The sky's picture keeps its proportions: it covers the canvas's width from the ground up.
Vec2 SkySize(Vec2 screen) {
  const float width = std::max(screen.x, screen.y * 1920 / 1080);
  return {width, width * 1080 / 1920};
}

/// The picture `name` (below assets/art) at `width` × `height` reference pixels for a canvas of
/// `scale` screen pixels each; nullptr (the element shows its plain colour) when it is missing.
std::shared_ptr<const Sprite> PictureAt(const char* name, float width, float height, float scale) {
  std::string error;
  auto picture = SvgPicture::Load(name, error);
  if (!picture) {
    Log::Error("title screen: {}", error);
    return nullptr;
  }
  return picture->At(width * scale, height * scale);
}

/// A picture element under `parent`, anchored at the bottom centre of its parent, pivot at its
/// own bottom left.
UiRect* AddPicture(Scene& scene, SceneObject& parent, const char* name, std::shared_ptr<const Sprite> sprite, Vec2 size,
                   Color color = Color::White(), Vec2 pivot = {0, 0}) {
  SceneObject* o = scene.CreateObject(name, &parent);
  auto* rect = o->AddComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0};
  rect->pivot = pivot;
  rect->sizeDelta = size;
  auto* image = o->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = image->sprite ? color : Color::Clear();
  image->raycastTarget = false;
  rect->LayoutNow();
  return rect;
}

}  // namespace

void TitleScreen::ReadPictures(Vec2 screen, float scale) {
  std::vector<std::future<void>> ready;
  for (const auto& [file, area] : std::initializer_list<std::pair<const char*, Vec2>>{
           {"title/sky", SkySize(screen)},
           {"title/mountains", {kTile, 520}},
           {"title/hills", {kTile, 360}},
           {"title/rider", {kRiderWidth, kRiderHeight}},
           {"grounds/fill_soil", {kFillTile, kFillTile}},
           {"title/cloud", {400, 170}},
           {"grounds/edge_grass", {kEdgeWidth, kEdgeBelow + kEdgeAbove}},
           {"vehicles/tyre_60", {kWheelSize, kWheelSize}}})
    ready.push_back(std::async(std::launch::async, [name = file, size = area, scale] {
      std::string error;  // said when the cover asks for it
      if (auto picture = SvgPicture::Load(name, error)) picture->At(size.x * scale, size.y * scale);
    }));
}

void TitleScreen::ReadFirstPictures() { ReadPictures({1920, 1080}, 1); }

bool TitleScreen::ShowIn(Scene& scene) {
  SceneObject* cover = scene.root().Find(kPath);
  if (!cover || !cover->GetComponent<TitleScreen>()) return false;
  cover->SetActive(true);
  return true;
}

TitleScreen* TitleScreen::Showing(Scene& scene) {
  const SceneObject* cover = scene.root().Find(kPath);
  return cover && cover->activeInHierarchy() ? cover->GetComponent<TitleScreen>() : nullptr;
}

bool TitleScreen::TakeHiddenTurn() {
  const std::int64_t frame = time().frameCount();
  if (firstFrame_ < 0 || frame <= firstFrame_ || frame == hiddenTurn_) return false;
  hiddenTurn_ = frame;
  return true;
}

void TitleScreen::OnPlay() {
  // The catalogue's pictures beneath are drawn a frame at a time while the cover shows; what is
  // left is drawn now, so the menu never shows an empty frame.
  CataloguePicture::DrawWaiting(scene());
  object().SetActive(false);
}

void TitleScreen::OnFrame() {
  if (firstFrame_ < 0) firstFrame_ = time().frameCount();
  if (!sceneBuilt()) BuildScene();
  time_ += time().unscaledDeltaTime();
  Place(time_);
}

void TitleScreen::BuildScene() {
  // The scene goes into the cover's first element, its sky (drawn before the name and Play); the
  // cover's other pictures give way to it.
  SceneObject& cover = object();
  SceneObject* sky = cover.Find("Sky");
  if (!sky) {
    sky = scene().CreateObject("Sky", &cover);
    sky->AddComponent<UiRect>()->anchorMax = {1, 1};
    sky->AddComponent<Image>();
  }
  for (std::size_t i = 0; i < cover.childCount(); ++i) {
    SceneObject* c = cover.child(i);
    const std::string& n = c->name();
    if (c != sky && n != "Name" && n != "Tagline" && n != "Play") c->SetActive(false);
  }
  const Canvas* canvas = cover.GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  const Vec2 screen = canvas ? canvas->size() : Vec2{1920, 1080};
  Scene& s = scene();
  // The sky's own colour (its top band) goes on above its picture on a taller screen; the
  // pictures are read (or rasterized) side by side, unless a thread has made them already.
  if (auto* image = sky->GetComponent<Image>()) {
    image->sprite = nullptr;
    image->color = kSkyTop;
  }
  const Vec2 skySize = SkySize(screen);
  ReadPictures(screen, scale);
  AddPicture(s, *sky, "SkyPicture", PictureAt("title/sky", skySize.x, skySize.y, scale), skySize, Color::White(), {0.5f, 0});

  // Far to near: each row slides by slower the farther it is.
  auto row = [&](const char* name, const char* picture, float period, float speed, float y, Vec2 size, Color color) {
    Layer layer{{}, period, speed, y};
    auto sprite = PictureAt(picture, size.x, size.y, scale);
    for (float x = 0; x < kCovered + period; x += period)
      layer.tiles.push_back(AddPicture(s, *sky, name, sprite, size, color));
    layers_.push_back(std::move(layer));
  };
  row("Clouds", "title/cloud", 1500, 0.05f, 720, {400, 170}, Color::White());
  row("Mountains", "title/mountains", kTile, 0.1f, kGroundTop + 120, {kTile, 520}, Color::White());
  row("NearClouds", "title/cloud", 1100, 0.15f, 560, {300, 128}, Color{1, 1, 1, 0.9f});
  row("Hills", "title/hills", kTile, 0.3f, kGroundTop - 60, {kTile, 360}, Color::White());
  row("Soil", "grounds/fill_soil", kFillTile, 1, kGroundTop - kFillTile, {kFillTile, kFillTile}, kSoil);
  row("Grass", "grounds/edge_grass", kEdgeWidth, 1, kGroundTop - kEdgeBelow, {kEdgeWidth, kEdgeBelow + kEdgeAbove}, kGrass);

  // The rider, its wheels over it.
  rider_ = AddPicture(s, *sky, "Rider", PictureAt("title/rider", kRiderWidth, kRiderHeight, scale), {kRiderWidth, kRiderHeight});
  auto tyre = PictureAt("vehicles/tyre_60", kWheelSize, kWheelSize, scale);
  for (float side : {-1.f, 1.f}) {
    UiRect* w = AddPicture(s, rider_->object(), "Wheel", tyre, {kWheelSize, kWheelSize}, Color::White(), {0.5f, 0.5f});
    w->anchorMin = w->anchorMax = {0, 0};
    w->SetAnchoredPosition({-kRiderLeft + side * kWheelX, kWheelY});
    wheels_.push_back(&w->object());
  }
}

void TitleScreen::Place(float t) {
  const float travelled = t * kSpeed;
  for (Layer& layer : layers_) {
    const float offset = std::fmod(travelled * layer.speed, layer.period);
    for (std::size_t i = 0; i < layer.tiles.size(); ++i)
      layer.tiles[i]->SetAnchoredPosition({-kCovered / 2 + static_cast<float>(i) * layer.period - offset, layer.y});
  }
  if (!rider_) return;
  // The cart rocks a little on the bumps of the grass; its wheels turn with the ground.
  const float bump = 3.f * std::sin(t * 7.f) + 1.5f * std::sin(t * 11.3f);
  rider_->SetAnchoredPosition({kRiderX + kRiderLeft, kGroundTop + bump - 4});
  rider_->object().transform().SetLocalAngle(1.2f * std::sin(t * 5.1f));
  const float turned = -travelled / (kWheelSize / 2) * 180 / kPi;
  for (SceneObject* w : wheels_) w->transform().SetLocalAngle(std::fmod(turned, 360.f));
}

void TitleScreen::Register(TypeRegistry& r) {
  r.Register<TitleScreen>("TitleScreen").Operation("OnPlay", &TitleScreen::OnPlay);
}
