#pragma once
// An off-screen scene with an event system and one canvas at 1920 × 1080 (one reference pixel per
// screen pixel unless a test picks another size), and helpers to add elements.
#include "../render/OffscreenHarness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace hurtle::test {

struct UiHarness : OffscreenHarness {
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;

  explicit UiHarness(int width = 1920, int height = 1080) : OffscreenHarness(width, height) {
    events = EventSystem::Install(scene);
    canvas = AddCanvas(0);
  }
  Canvas* AddCanvas(int order) {
    auto* c = scene.CreateObject("Canvas")->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  /// An element anchored at the parent's centre, `centre` and `size` in reference pixels.
  UiRect* AddRect(SceneObject* parent, const char* name, Vec2 centre, Vec2 size) {
    auto* r = scene.CreateObject(name, parent)->AddComponent<UiRect>();
    r->SetAnchoredPosition(centre);
    r->sizeDelta = size;
    return r;
  }
  Image* AddImage(SceneObject* parent, const char* name, Vec2 centre, Vec2 size, Color color = Color::White()) {
    auto* img = AddRect(parent, name, centre, size)->object().AddComponent<Image>();
    img->color = color;
    return img;
  }
  /// Screen pixel (y up) to the picture's row.
  Rgba AtScreen(Vec2 screen) const {
    return At(static_cast<int>(screen.x), target->height() - 1 - static_cast<int>(screen.y));
  }
  void Click(Vec2 screen) {
    input->InjectMouseButton(true, screen);
    Frame();
    input->InjectMouseButton(false, screen);
    Frame();
  }
};

}  // namespace hurtle::test
