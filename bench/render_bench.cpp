// Cost of one drawn frame: 300 world sprites and 5 canvases with text, into a 1920 × 1080
// off-screen picture (SDL's software renderer, the headless path). Goal: under 8 ms per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace hurtle {
namespace {

// Each pixel takes four bytes, so i / 4 is the pixel index and its remainder by 64 the column. i =
// 268 is pixel 67, column 3, and gets alpha 0; i = 272 is column 4 and opaque.
std::shared_ptr<const Sprite> Picture() {
  std::vector<std::uint8_t> px(64 * 64 * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    // A row is 256 bytes, so the pattern shifts by 5 from row to row: the second row starts at 256
    // % 251 = 5.
    px[i] = static_cast<std::uint8_t>(i % 251);
    px[i + 1] = 160;
    px[i + 2] = 90;
    px[i + 3] = (i / 4) % 64 < 4 ? 0 : 255;
  }
  return Sprite::FromPixels("bench/picture", 64, 64, std::move(px), 64);
}

UiRect* Rect(Scene& scene, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  auto* r = scene.CreateObject("Element", parent)->AddComponent<UiRect>();
  r->anchorMin = r->anchorMax = anchor;
  r->SetAnchoredPosition(position);
  r->sizeDelta = size;
  return r;
}

TextLabel* Label(Scene& scene, SceneObject* parent, Vec2 position, const std::string& text) {
  auto* l = Rect(scene, parent, {0.5f, 0.5f}, position, {520, 60})->object().AddComponent<TextLabel>();
  l->text = text;
  l->fontSize = 40;
  return l;
}

// Members are destroyed in reverse order, so scene, whose Renderer is built on *target, goes
// before target. Keep target declared first.
struct FrameScene {
  std::unique_ptr<OffscreenTarget> target;
  Scene scene;
  TextLabel* counter = nullptr;

  FrameScene() {
    std::string error;
    target = OffscreenTarget::Create(1920, 1080, error);
    scene.AddService(std::make_unique<Input>());
    scene.AddService(std::make_unique<Renderer>(*target));
    EventSystem::Install(scene);
    // The fixed seed repeats the same positions, angles, sizes and colours in every run. One
    // random draw more or less in the loop below changes the sprites after it, and with them the
    // picture being timed.
    Random::Seed(3);
    SceneObject* cam = scene.CreateObject("Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 8;

    const auto picture = Picture();
    for (int i = 0; i < 300; ++i) {
      SceneObject* o = scene.CreateObject("Part");
      o->transform().SetLocalPosition({Random::Range(-13.f, 13.f), Random::Range(-7.f, 7.f), 0});
      o->transform().SetLocalAngle(Random::Range(0.f, 360.f));
      auto* s = o->AddComponent<SpriteRenderer>();
      // Deals out five shape values in turn, 60 sprites each; the Polygon and Image cases below
      // depend on this.
      s->shape = static_cast<SpriteShape>(i % 5);
      s->size = {Random::Range(0.4f, 1.6f), Random::Range(0.3f, 1.0f)};
      s->cornerRadius = 0.1f;
      // The outline turns inward at {0.1, 0}, so the polygon is concave.
      if (s->shape == SpriteShape::Polygon) s->points = {{-0.5f, -0.4f}, {0.6f, -0.3f}, {0.1f, 0}, {0.4f, 0.5f}, {-0.4f, 0.3f}};
      if (s->shape == SpriteShape::Image) s->sprite = picture;
      s->color = {Random::Value(), Random::Value(), Random::Value(), 1};
      // This picks 30 sprites. A multiple of 10 is also a multiple of 5, so they all have shape
      // value 0.
      if (i % 10 == 0) s->SetExtColor({0.3f, -0.1f, 0, 1});  // body parts tinted by a hit
      s->sortingOrder = i % 3;
    }

    const char* captions[] = {"Strong hits", "Переломы", "Time on air", "Сальто", "Vehicle breakings"};
    for (int c = 0; c < 5; ++c) {
      SceneObject* canvas = scene.CreateObject("Canvas");
      canvas->AddComponent<Canvas>()->sortingOrder = c;
      // Panel centres run from -700 to 700 in steps of 350; at 330 wide, neighbours stay 20 apart.
      auto* panel = Rect(scene, canvas, {0.5f, 0.5f}, {-700.f + 350.f * c, 0}, {330, 700});
      panel->object().AddComponent<Image>()->color = {0.1f, 0.1f, 0.15f, 0.7f};
      // Each canvas starts one caption further on: c = 3 shows captions 3, 4, 0 and 1, at heights
      // 250, 140, 30 and -80.
      for (int k = 0; k < 4; ++k) Label(scene, &panel->object(), {0, 250.f - 110.f * k}, captions[(c + k) % 5]);
      auto* ring = Rect(scene, &panel->object(), {0.5f, 0}, {0, 90}, {120, 120})->object().AddComponent<Image>();
      ring->type = ImageType::Filled;
      ring->fillAmount = 0.3f + 0.1f * c;
      auto* button = Rect(scene, &panel->object(), {0.5f, 0}, {0, 200}, {260, 80});
      button->object().AddComponent<Image>();
      button->object().AddComponent<Button>();
      Label(scene, &button->object(), {0, 0}, "OK")->color = Color::Black();
    }
    counter = Label(scene, scene.Find("Canvas"), {0, 480}, "0");
  }
};

// The scene is built once, before the timed loop, so an iteration pays only for the label change
// and one RunFrame.
void BM_DrawFrame300SpritesAnd5Canvases(benchmark::State& state) {
  FrameScene f;
  int coins = 0;
  for (auto _ : state) {
    f.counter->SetText(std::to_string(coins++));  // a coin counter counting up re-draws one label
    f.scene.RunFrame(1.0 / 60.0);
  }
  // These two counters are written by hand and must follow the loop limits in FrameScene.
  state.counters["sprites"] = 300;
  state.counters["canvases"] = 5;
}
BENCHMARK(BM_DrawFrame300SpritesAnd5Canvases)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace hurtle

BENCHMARK_MAIN();
