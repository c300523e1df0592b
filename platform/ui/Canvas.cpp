#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/ReferenceScale.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Painter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace hurtle {

namespace {
int lastWidth = 1920, lastHeight = 1080;
}

Canvas::~Canvas() { EnabledList<Canvas>::Remove(this); }
void Canvas::OnEnable() { EnabledList<Canvas>::Add(this); }
void Canvas::OnDisable() { EnabledList<Canvas>::Remove(this); }

void Canvas::OnCreate() { Layout(lastWidth, lastHeight); }

void Canvas::LastScreenSize(int& width, int& height) {
  width = lastWidth;
  height = lastHeight;
}

void Canvas::LayoutSubtree(SceneObject& object, Vec2 parentSize, Vec2 parentPivot) {
  Vec2 size, pivot{0.5f, 0.5f};
  if (UiRect* r = object.GetComponent<UiRect>()) {
    r->Apply(parentSize, parentPivot);
    size = r->size();
    pivot = r->pivot;
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) LayoutSubtree(*object.child(i), size, pivot);
}

void Canvas::Layout(int width, int height) {
  if (width <= 0 || height <= 0) return;
  lastWidth = width;
  lastHeight = height;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  scale_ = ReferenceScale(w, h, referenceResolution.x, referenceResolution.y, matchWidthOrHeight);
  size_ = {w / scale_, h / scale_};
  Transform& t = transform();
  const Vec3 want{w * 0.5f, h * 0.5f, t.position().z};
  if (t.position() != want) t.SetPosition(want);
  if (t.localScale() != Vec3{scale_, scale_, 1}) t.SetLocalScale({scale_, scale_, 1});
  if (t.localAngle() != 0) t.SetLocalAngle(0);
  for (std::size_t i = 0; i < object().childCount(); ++i) LayoutSubtree(*object().child(i), size_, {0.5f, 0.5f});
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  object().Walk(false, [&](const SceneObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
      if (auto* g = dynamic_cast<Graphic*>(o.component(i)); g && g->isActiveAndEnabled()) out.push_back(g);
    return true;
  });
}

void Canvas::Draw(Painter& painter) {
  const UiDrawContext ctx{scale_, painter.height()};
  object().Walk(false, [&](const SceneObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
      if (auto* g = dynamic_cast<Graphic*>(o.component(i)); g && g->isActiveAndEnabled()) g->DrawUi(painter, ctx);
    return true;
  });
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  for (Canvas* c : EnabledList<Canvas>::Items()) {
    if (&c->scene() != &scene) continue;
    const SceneObject* parent = c->object().parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::LayoutAll(const Scene& scene, int width, int height) {
  for (Canvas* c : RootCanvases(scene)) c->Layout(width, height);
}

void Canvas::DrawAll(Scene& scene, Painter& painter) {
  for (Canvas* c : RootCanvases(scene)) {
    c->Layout(painter.width(), painter.height());
    c->Draw(painter);
  }
  painter.Flush();
}

}  // namespace hurtle
