/*
 * Builds a fixed scene of sprites, a mesh, a line, particles and interface elements, and can
 * render it to a PNG without a window. RenderTestScene creates the off-screen target, seeds the
 * random numbers, adds the services, calls BuildRenderTestScene, runs 30 frames and saves the
 * picture. BuildRenderTestScene adds no services, so a caller with its own scene supplies them.
 */
#include "platform/ui/RenderTestScene.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/ParticleSystem.h"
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

// Makes 8-pixel squares, four by four, from integer division: pixel (8, 0) gives 1 + 0, which is
// odd, so it is blue, while (8, 8) gives 2 and is light. Alpha is full everywhere.
std::shared_ptr<const Sprite> Checkerboard() {
  constexpr int n = 32;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      const bool light = ((x / 8) + (y / 8)) % 2 == 0;
      p[0] = light ? 240 : 40;
      p[1] = light ? 240 : 90;
      p[2] = light ? 240 : 200;
      p[3] = 255;
    }
  return Sprite::FromPixels("test/checkerboard", n, n, std::move(px), 16.f);
}

// Returns the component, not the object, so that callers can go on to set what depends on the
// shape, such as size, points or sprite.
SpriteRenderer* AddSprite(Scene& scene, const char* name, Vec2 at, SpriteShape shape, Color color) {
  SceneObject* o = scene.CreateObject(name);
  o->transform().SetLocalPosition({at.x, at.y, 0});
  auto* s = o->AddComponent<SpriteRenderer>();
  s->shape = shape;
  s->color = color;
  return s;
}

UiRect* AddRect(Scene& scene, SceneObject* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject* o = scene.CreateObject(name, parent);
  auto* r = o->AddComponent<UiRect>();
  // Both anchors sit on one point of the parent, so size is the element's own size and position is
  // an offset from that point. Anchor {1, 0} with position {-220, 230} lands inside the lower
  // right corner.
  r->anchorMin = r->anchorMax = anchor;
  r->SetAnchoredPosition(position);
  r->sizeDelta = size;
  return r;
}

}  // namespace

void BuildRenderTestScene(Scene& scene) {
  // Objects are created and configured between BeginBuild and EndBuild; additions to the scene
  // belong inside this pair too.
  scene.BeginBuild();
  SceneObject* cam = scene.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->backgroundColor = Color::Bytes(34, 44, 66);

  // The sprites form a row at y 2.2, and the mesh, line and particles lie below it. Keep new
  // shapes clear of these places so that none hides another in the picture.
  auto* rect = AddSprite(scene, "Rectangle", {-6.5f, 2.2f}, SpriteShape::Rectangle, Color::Bytes(230, 80, 70));
  rect->size = {2.4f, 1.6f};
  rect->cornerRadius = 0.4f;
  AddSprite(scene, "Circle", {-3.5f, 2.2f}, SpriteShape::Circle, Color::Bytes(250, 210, 60))->size = {2, 2};
  auto* capsule = AddSprite(scene, "Capsule", {-0.5f, 2.2f}, SpriteShape::Capsule, Color::Bytes(90, 200, 110));
  capsule->size = {2.6f, 1.0f};
  capsule->transform().SetLocalAngle(30);
  auto* star = AddSprite(scene, "Star", {2.6f, 2.2f}, SpriteShape::Polygon, Color::Bytes(200, 90, 220));
  // Ten points 36 degrees apart, with radius 1.1 for even and 0.45 for odd i, give a five-pointed
  // star whose first tip is at (0, 1.1), pointing up.
  for (int i = 0; i < 10; ++i) star->points.push_back(Vec2{0, i % 2 ? 0.45f : 1.1f}.Rotated(36.f * static_cast<float>(i)));
  auto* picture = AddSprite(scene, "Picture", {5.6f, 2.2f}, SpriteShape::Image, Color::White());
  picture->sprite = Checkerboard();
  auto* tinted = AddSprite(scene, "Tinted picture", {7.9f, 2.2f}, SpriteShape::Image, Color::White());
  // Shares the sprite with the picture beside it, so any difference in colour between the two
  // comes from the material value set next.
  tinted->sprite = picture->sprite;
  tinted->material().SetColor("_ExtColor", {0.45f, -0.3f, -0.3f, 1});

  SceneObject* meshObject = scene.CreateObject("Mesh");
  meshObject->transform().SetLocalPosition({-6.5f, -1.6f, 0});
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{-1.2f, -1.2f}, {1.2f, -1.2f}, {1.2f, 1.2f}, {-1.2f, 1.2f}};
  mesh->colors = {Color::Red(), Color::Green(), {0, 0, 1, 1}, {1, 1, 1, 1}};
  // Two triangles that share the diagonal from vertex 0 to vertex 2. The numbers index vertices,
  // and colors has one entry for each vertex in the same order.
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  // Has to follow the assignment of the vertices, from which the bounds are worked out.
  mesh->RecalculateBounds();
  meshObject->AddComponent<MeshRenderer>()->SetMesh(mesh);

  auto* line = scene.CreateObject("Line")->AddComponent<LineRenderer>();
  line->points = {{-4.5f, -1.5f}, {-2.5f, -3.8f}, {-0.5f, -1.5f}, {1.0f, -3.5f}};
  line->startWidth = 0.5f;
  line->endWidth = 0.1f;
  line->startColor = Color::Bytes(255, 90, 60);
  line->endColor = Color::Bytes(120, 255, 140);

  SceneObject* fx = scene.CreateObject("Explosion");
  fx->transform().SetLocalPosition({4.5f, -2.5f, 0});
  auto* particles = fx->AddComponent<ParticleSystem>();
  // Automatic play is off, so the burst comes from the Emit call below.
  particles->playOnAwake = false;
  particles->coneAngle = 180;
  particles->startSpeedMin = 1;
  particles->startSpeedMax = 3.5f;
  // RenderTestScene saves after 30 frames of 1/60 second, which is 0.5 seconds. The shortest life
  // is 1.5, so no particle has expired by then; they are between a fifth and a third of the way
  // through their colours.
  particles->startLifetimeMin = 1.5f;
  particles->startLifetimeMax = 2.5f;
  particles->startSizeMin = 0.25f;
  particles->startSizeMax = 0.6f;
  particles->startColor = Color::Bytes(255, 170, 60);
  particles->drag = 0.8f;
  particles->colorOverLifetime.colorKeys = {{Color::Bytes(255, 230, 120), 0}, {Color::Bytes(120, 120, 120), 1}};
  particles->colorOverLifetime.alphaKeys = {{1, 0}, {0.2f, 1}};
  // Comes after the start ranges are set, since new particles take their speed, life and size from
  // them.
  particles->Emit(80);

  SceneObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto* ring = AddRect(scene, canvasObject, "Charge", {1, 0}, {-220, 230}, {300, 300});
  auto* ringImage = ring->object().AddComponent<Image>();
  ringImage->type = ImageType::Filled;
  ringImage->fillMethod = FillMethod::Radial360;
  // Starts at the top and runs clockwise by default: 0.7 of a turn is 252 degrees, so the sweep
  // ends at 90 - 252 = -162 degrees, just below the left side.
  ringImage->fillOrigin = 2;
  ringImage->fillAmount = 0.7f;
  ringImage->color = Color::Bytes(173, 236, 97);
  auto* bar = AddRect(scene, canvasObject, "Fuel", {0.5f, 0}, {0, 70}, {700, 40});
  auto* barImage = bar->object().AddComponent<Image>();
  barImage->type = ImageType::Filled;
  barImage->fillMethod = FillMethod::Horizontal;
  // The default origin is the left side, so 420 of the 700 units are filled.
  barImage->fillAmount = 0.6f;
  barImage->color = Color::Bytes(231, 91, 91);
  auto* title = AddRect(scene, canvasObject, "Title", {0.5f, 1}, {0, -80}, {1600, 110});
  auto* label = title->object().AddComponent<TextLabel>();
  label->text = "Hurtle — Привет, мир! +25";
  label->fontSize = 72;
  label->bold = true;
  auto* buttonRect = AddRect(scene, canvasObject, "Button", {0, 0}, {250, 100}, {360, 130});
  buttonRect->object().AddComponent<Image>()->color = Color::Bytes(112, 135, 126);
  // The button's target graphic is left unset, so it takes the Image on the same object, and the
  // tint colours the background but not the caption.
  buttonRect->object().AddComponent<Button>();
  auto* caption = AddRect(scene, &buttonRect->object(), "Caption", {0.5f, 0.5f}, {0, 0}, {360, 130});
  auto* captionLabel = caption->object().AddComponent<TextLabel>();
  captionLabel->text = "Старт";
  captionLabel->fontSize = 56;
  scene.EndBuild();
}

bool RenderTestScene(const std::string& pngPath, int width, int height) {
  std::string error;
  auto target = OffscreenTarget::Create(width, height, error);
  if (!target) {
    Log::Error("render test: {}", error);
    return false;
  }
  // The caller's random sequence is put back at the end, and the fixed seed gives the particles
  // the same spread on each run.
  const Random::State saved = Random::Save();
  Random::Seed(20240601);
  bool ok = false;
  {
    // The inner block destroys the scene before the random state is restored and while the target
    // its Renderer refers to still exists.
    Scene scene;
    scene.AddService(std::make_unique<Input>());
    scene.AddService(std::make_unique<Renderer>(*target));
    EventSystem::Install(scene);
    BuildRenderTestScene(scene);
    for (int i = 0; i < 30; ++i) scene.RunFrame(1.0 / 60.0);
    // Saved inside the block, after the last frame has been drawn into the target.
    ok = target->SavePng(pngPath);
  }
  Random::Restore(saved);
  if (ok) Log::Info("render test picture written to {}", pngPath);
  return ok;
}

}  // namespace hurtle
