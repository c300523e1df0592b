/*
 * Places root canvases over the screen, lays out the rectangles below them and draws their
 * graphics layer by layer. Layout stores the scale and size that drawing, cover tests and nested
 * canvases read later, so it must run before them; DrawAll and AnyCoversScreen see to that
 * themselves. Enabled canvases sit in one shared list, which RootCanvases and Layers filter by
 * scene and sort into drawing order. The pointer code walks the same layers backwards, so a change
 * of order here affects both drawing and hits.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/ReferenceScale.h"
#include "platform/render/Affine2.h"
#include "platform/render/EnabledList.h"
#include "platform/render/Painter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace hurtle {

namespace {
// Shared by all canvases: a root's Layout writes it and OnCreate reads it, so a new canvas has a
// usable size before the next layout pass.
int lastWidth = 1920, lastHeight = 1080;

int Depth(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

// The graphics of `canvas`'s own layer: its subtree without the subtrees of nested canvases.
template <class Fn>
void ForEachOwnGraphic(const SceneObject& o, const SceneObject& canvas, Fn&& fn) {
  if (!o.activeInHierarchy()) return;
  // The starting object carries a Canvas itself and must be let through. On a descendant, a Canvas
  // ends the walk.
  if (&o != &canvas && o.GetComponent<Canvas>()) return;
  for (std::size_t i = 0; i < o.componentCount(); ++i)
    if (auto* g = dynamic_cast<Graphic*>(o.component(i)); g && g->isActiveAndEnabled()) fn(*g);
  for (std::size_t i = 0; i < o.childCount(); ++i) ForEachOwnGraphic(*o.child(i), canvas, fn);
}

}  // namespace

// Removed here as well as in OnDisable, so the shared list cannot keep a pointer to a destroyed
// canvas.
Canvas::~Canvas() { EnabledList<Canvas>::Remove(this); }
void Canvas::OnEnable() { EnabledList<Canvas>::Add(this); }
void Canvas::OnDisable() { EnabledList<Canvas>::Remove(this); }

void Canvas::OnCreate() { Layout(lastWidth, lastHeight); }

const Canvas& Canvas::rootCanvas() const {
  const Canvas* root = this;
  // Goes on to the top instead of stopping at the first canvas found: with C inside B inside A, C
  // gets A.
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
  return *root;
}

float Canvas::scaleFactor() const { return rootCanvas().scale_; }

Vec2 Canvas::size() const {
  if (!isNested()) return size_;
  const UiRect* r = GetComponent<UiRect>();
  return r ? r->size() : rootCanvas().size_;
}

void Canvas::LastScreenSize(int& width, int& height) {
  width = lastWidth;
  height = lastHeight;
}

// The object is applied before its children, because their rectangles depend on its size and
// pivot. An object without a UiRect does not pass its parent's size on: its children get the
// default size and a centred pivot.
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
  // An empty screen has no usable scale to divide by, so the previous layout stays.
  if (width <= 0 || height <= 0) return;
  if (isNested()) {
    // Placed by its own rectangle inside the parent's; the root's scale already applies.
    Transform& t = transform();
    if (t.localScale() != Vec3{1, 1, 1}) t.SetLocalScale({1, 1, 1});
    if (UiRect* r = GetComponent<UiRect>()) r->LayoutNow();
    return;
  }
  lastWidth = width;
  lastHeight = height;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // With the default reference, a 960 × 540 screen gives scale 0.5, size 1920 × 1080 and a centre
  // at (480, 270).
  scale_ = ReferenceScale(w, h, referenceResolution.x, referenceResolution.y);
  size_ = {w / scale_, h / scale_};
  Transform& t = transform();
  const Vec3 want{w * 0.5f, h * 0.5f, t.position().z};
  // Layout is repeated during a frame; comparing first leaves an unchanged transform untouched.
  if (t.position() != want) t.SetPosition(want);
  if (t.localScale() != Vec3{scale_, scale_, 1}) t.SetLocalScale({scale_, scale_, 1});
  if (t.localAngle() != 0) t.SetLocalAngle(0);
  for (std::size_t i = 0; i < object().childCount(); ++i) LayoutSubtree(*object().child(i), size_, {0.5f, 0.5f});
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  ForEachOwnGraphic(object(), object(), [&](Graphic& g) { out.push_back(&g); });
}

bool Canvas::CoversScreen(int width, int height) const {
  // Only the graphic drawn first counts. A full-screen image further on gives false, which merely
  // means that hidden layers are drawn too.
  const Graphic* first = nullptr;
  ForEachOwnGraphic(object(), object(), [&](Graphic& g) {
    if (!first) first = &g;
  });
  // The cast gives null both for an empty layer and for a first graphic that is not an Image.
  const auto* image = dynamic_cast<const Image*>(first);
  if (!image || image->sprite || image->type != ImageType::Simple || image->drawColor().a < 1.f) return false;
  const UiRect* r = image->rect();
  if (!r) return false;
  const Affine2 m = image->LocalToPixel(UiDrawContext{scaleFactor(), height});
  if (m.b != 0 || m.c != 0) return false;  // turned: not an upright rectangle on the screen
  // Triangles cover the pixels whose centres they contain: the rectangle must reach the centres of
  // the screen's outer pixels (its laid-out edges land a hair inside the screen's).
  const Vec2 a = m.Apply(r->rectMin()), b = m.Apply(r->rectMax());
  // The y flip can swap the corners, hence min and max. At a width of 1920 the edges must lie
  // below 0.5 and above 1919.5.
  return std::min(a.x, b.x) < 0.5f && std::max(a.x, b.x) > static_cast<float>(width) - 0.5f &&
         std::min(a.y, b.y) < 0.5f && std::max(a.y, b.y) > static_cast<float>(height) - 0.5f;
}

void Canvas::Draw(Painter& painter) {
  const UiDrawContext ctx{scaleFactor(), painter.height()};
  ForEachOwnGraphic(object(), object(), [&](Graphic& g) { g.DrawUi(painter, ctx); });
  // Drawn after the canvas's own graphics, so the focus lies over them but under later layers.
  if (const Navigation* nav = scene().GetService<Navigation>()) nav->DrawFocus(*this, painter, ctx);
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  for (Canvas* c : EnabledList<Canvas>::Items()) {
    if (&c->scene() != &scene) continue;
    // The search starts at the parent, since the canvas's own object would find the canvas itself.
    const SceneObject* parent = c->object().parent();
    if (parent && parent->GetComponentInParent<Canvas>()) continue;
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Canvas*> Canvas::Layers(const Scene& scene) {
  std::vector<std::pair<int, Canvas*>> layers;
  for (Canvas* c : EnabledList<Canvas>::Items()) {
    if (&c->scene() != &scene || !c->object().activeInHierarchy()) continue;
    // A nested canvas whose parent canvas is switched off is not shown.
    bool shown = true;
    for (const SceneObject* o = c->object().parent(); o && shown; o = o->parent())
      if (const Canvas* p = o->GetComponent<Canvas>()) shown = p->isActiveAndEnabled();
    if (shown) layers.emplace_back(Depth(c->object()), c);
  }
  // With equal sortingOrder, a parent at depth 0 precedes its nested canvas at depth 2; a nested
  // canvas with order -1 would draw before a parent with 0. Remaining ties keep the order of the
  // enabled list.
  std::stable_sort(layers.begin(), layers.end(), [](const auto& a, const auto& b) {
    return a.second->sortingOrder != b.second->sortingOrder ? a.second->sortingOrder < b.second->sortingOrder
                                                            : a.first < b.first;
  });
  std::vector<Canvas*> out;
  out.reserve(layers.size());
  for (const auto& l : layers) out.push_back(l.second);
  return out;
}

void Canvas::LayoutAll(const Scene& scene, int width, int height) {
  // Roots are enough: the walk below each one also reaches the rectangles of nested canvases.
  for (Canvas* c : RootCanvases(scene)) c->Layout(width, height);
}

void Canvas::DrawAll(Scene& scene, Painter& painter) {
  LayoutAll(scene, painter.width(), painter.height());
  const std::vector<Canvas*> layers = Layers(scene);
  std::size_t from = 0;
  // Searches from the top layer down. If layer 2 of 0 to 3 covers the screen, only 2 and 3 are
  // drawn; if none does, from stays 0 and all are drawn. The test comes before the decrement, so
  // the unsigned index is never used below zero.
  for (std::size_t i = layers.size(); i-- > 0;)
    if (layers[i]->CoversScreen(painter.width(), painter.height())) {
      from = i;
      break;
    }
  for (std::size_t i = from; i < layers.size(); ++i) layers[i]->Draw(painter);
  painter.Flush();
}

bool Canvas::AnyCoversScreen(Scene& scene, int width, int height) {
  LayoutAll(scene, width, height);
  for (const Canvas* c : Layers(scene))
    if (c->CoversScreen(width, height)) return true;
  return false;
}

}  // namespace hurtle
