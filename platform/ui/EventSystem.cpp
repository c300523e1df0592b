/*
 * Lays out the canvases in each late frame, finds the object under the mouse and turns touches
 * from Input into down, up and click calls. A hit graphic need not handle events itself: the
 * nearest object at or above it with an enabled handler receives them. Each press remembers its
 * target by pointer id, so the release goes to that object even when the finger has left it, and a
 * click follows only when both ends resolve to the same object. Hit queries made outside the late
 * frame share its layout code, guarded by the frame count.
 */
#include "platform/ui/EventSystem.h"

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/PointerHandler.h"

namespace hurtle {

namespace {

template <class Fn>
void ForEachHandler(SceneObject& o, Fn&& fn) {
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (auto* h = dynamic_cast<PointerHandler*>(c); h && c->isActiveAndEnabled()) fn(*h);
  }
}

// The canvases are the renderer's interface, and a canvas that covers the screen hides the world.
void DrawCanvasesWith(Renderer& r) {
  r.SetInterfacePass(&Canvas::DrawAll);
  r.SetCoverTest(&Canvas::AnyCoversScreen);
}

}  // namespace

EventSystem* EventSystem::Install(Scene& scene) {
  // A second call returns the same service and does not set the renderer up again.
  if (EventSystem* existing = scene.GetService<EventSystem>()) return existing;
  auto owned = std::make_unique<EventSystem>();
  // Taken before the move, which leaves owned empty.
  EventSystem* es = owned.get();
  scene.AddService(std::move(owned));
  Navigation::Of(scene);
  if (Renderer* r = scene.GetService<Renderer>()) DrawCanvasesWith(*r);
  return es;
}

// The renderer's size takes precedence, then Input's, then the size of the last layout.
void EventSystem::ScreenSize(Scene& scene, int& width, int& height) const {
  if (const Renderer* r = scene.GetService<Renderer>()) {
    width = r->width();
    height = r->height();
  } else if (const Input* in = scene.GetService<Input>()) {
    width = in->screenWidth();
    height = in->screenHeight();
  } else {
    Canvas::LastScreenSize(width, height);
  }
}

void EventSystem::EnsureLayout(Scene& scene) {
  const std::int64_t frame = scene.time().frameCount();
  // Several raycasts in one frame share one layout.
  if (frame == laidOutFrame_) return;
  laidOutFrame_ = frame;
  int w = 0, h = 0;
  ScreenSize(scene, w, h);
  Canvas::LayoutAll(scene, w, h);
}

void EventSystem::RaycastAll(Scene& scene, Vec2 screen, std::vector<Graphic*>& hits) {
  hits.clear();
  EnsureLayout(scene);
  const std::vector<Canvas*> canvases = Canvas::Layers(scene);
  // Layers and graphics come in drawing order, so walking both backwards puts the topmost hit
  // first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    graphics_.clear();
    (*it)->CollectGraphics(graphics_);
    for (auto g = graphics_.rbegin(); g != graphics_.rend(); ++g)
      if ((*g)->Raycast(screen)) hits.push_back(*g);
  }
}

Graphic* EventSystem::RaycastTop(Scene& scene, Vec2 screen) {
  std::vector<Graphic*> hits;
  RaycastAll(scene, screen, hits);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverInterface(Scene& scene) {
  if (blocked_) return true;
  const Input* in = scene.GetService<Input>();
  return in && RaycastTop(scene, in->pointerPosition()) != nullptr;
}

void EventSystem::SetInputBlocked(bool blocked) {
  blocked_ = blocked;
  // A finger held down now has no press left, so its release after unblocking causes neither an up
  // nor a click.
  if (blocked) presses_.clear();
}

SceneObject* EventSystem::HandlerObject(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent()) {
    bool any = false;
    ForEachHandler(*o, [&](PointerHandler&) { any = true; });
    if (any) return o;
  }
  return nullptr;
}

void EventSystem::Down(Scene& scene, const PointerEvent& e) {
  Graphic* hit = RaycastTop(scene, e.position);
  SceneObject* target = hit ? HandlerObject(&hit->object()) : nullptr;
  // Drops an older press with the same id even when this one hits nothing, so a later release
  // cannot reach the old target.
  std::erase_if(presses_, [&](const Press& p) { return p.pointerId == e.pointerId; });
  if (!target) return;
  // Stored before the handlers run, so one that blocks input clears this press as well.
  presses_.push_back({e.pointerId, target});
  ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Up(Scene& scene, const PointerEvent& e) {
  Ref<SceneObject> target;
  for (auto it = presses_.begin(); it != presses_.end(); ++it) {
    if (it->pointerId == e.pointerId) {
      target = it->target;
      // Removed before any handler runs; the copied Ref still tells whether the target survives.
      presses_.erase(it);
      break;
    }
  }
  SceneObject* pressed = target.get();
  if (!pressed) return;
  ForEachHandler(*pressed, [&](PointerHandler& h) { h.OnPointerUp(e); });
  if (!target) return;  // the up reaction destroyed it
  // Tested after the up handlers, so a graphic they have just hidden no longer earns a click.
  Graphic* hit = RaycastTop(scene, e.position);
  if (hit && HandlerObject(&hit->object()) == target.get())
    ForEachHandler(*target.get(), [&](PointerHandler& h) { h.OnPointerClick(e); });
}

void EventSystem::OnLateFrame(Scene& scene) {
  // A renderer added after Install still gets the canvases.
  if (Renderer* r = scene.GetService<Renderer>(); r && !r->hasInterfacePass()) DrawCanvasesWith(*r);
  Input* in = scene.GetService<Input>();
  int w = 0, h = 0;
  ScreenSize(scene, w, h);
  if (in) in->SetScreenSize(w, h);
  // Forces a new layout, because an earlier query may have laid out this frame before objects
  // moved or were shown.
  laidOutFrame_ = -1;
  EnsureLayout(scene);
  // Cleared before the early return, so blocked input leaves nothing hovered.
  hovered_ = nullptr;
  if (!in || blocked_) return;
  // The mouse rests at the origin until it first moves: nothing is hovered before that.
  if (in->mousePosition() != Vec2{}) mouseMoved_ = true;
  if (mouseMoved_) {
    if (Graphic* hit = RaycastTop(scene, in->mousePosition())) hovered_ = HandlerObject(&hit->object());
  }
  for (int i = 0; i < in->touchCount(); ++i) {
    const Touch t = in->GetTouch(i);
    const PointerEvent e{t.fingerId, t.position};
    // Two separate tests: a tap that begins and ends within one frame gets its down first, then
    // its up.
    if (t.pressedThisFrame) Down(scene, e);
    if (t.phase == TouchPhase::Ended) Up(scene, e);
  }
}

}  // namespace hurtle
