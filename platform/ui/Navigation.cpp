/*
 * Keeps one focused Selectable for the top window and turns key and controller presses into focus
 * moves and simulated clicks. OnLateFrame finds the window, drops the focus when the window has
 * changed, then handles cancel, direction and confirm in that order. Move and Cancel choose from
 * the list Candidates builds, and Activate sends the pointer events. The focus is held in
 * focused_, which Selectable reads for its tint and DrawFocus for the ring.
 */
#include "platform/ui/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Affine2.h"
#include "platform/render/Painter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace hurtle {

namespace {

constexpr float kStickPush = 0.6f;  // how far the stick goes before it counts as an arrow

// Whether the layer shows a backdrop: an active graphic that catches the pointer across the screen.
bool HasBackdrop(const Canvas& layer, int width, int height) {
  std::vector<Graphic*> graphics;
  layer.CollectGraphics(graphics);
  for (const Graphic* g : graphics) {
    const UiRect* r = g->rect();
    if (!g->raycastTarget || !r || g->color.a <= 0) continue;
    const Vec2 lo = r->transform().TransformPoint(r->rectMin()), hi = r->transform().TransformPoint(r->rectMax());
    // One pixel of slack on each side absorbs rounding in the canvas scaling.
    if (lo.x <= 1 && lo.y <= 1 && hi.x >= static_cast<float>(width) - 1 && hi.y >= static_cast<float>(height) - 1)
      return true;
  }
  return false;
}

// True on the frame the key or button goes down, whichever controller it is on; holding it does
// not repeat.
bool Pressed(const Input& in, const char* key, ControllerButton button) {
  if (in.GetKeyDown(key)) return true;
  for (int c = 0; c < in.controllerCount(); ++c)
    if (in.GetButtonDown(c, button)) return true;
  return false;
}

}  // namespace

Navigation* Navigation::Of(Scene& scene) {
  if (Navigation* n = scene.GetService<Navigation>()) return n;
  auto owned = std::make_unique<Navigation>();
  Navigation* n = owned.get();
  scene.AddService(std::move(owned));
  return n;
}

Canvas* Navigation::TopWindow(const Scene& scene) {
  int width = 0, height = 0;
  Canvas::LastScreenSize(width, height);
  const std::vector<Canvas*> layers = Canvas::Layers(scene);
  // Walked from the back, since the uppermost layer is last in the list.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (HasBackdrop(**it, width, height)) return *it;
  return nullptr;
}

// Climbs from each graphic to the nearest interactable Selectable, up to and including the
// window's own object. One that is not interactable does not stop the climb. A Selectable with no
// collected graphic on or below it is not found. The order follows the graphics, and the first
// entry is the one Move focuses to begin with.
void Navigation::Candidates(const Canvas& window, std::vector<Selectable*>& out) {
  out.clear();
  std::vector<Graphic*> graphics;
  window.CollectGraphics(graphics);
  for (Graphic* g : graphics)
    for (SceneObject* o = &g->object(); o; o = o->parent()) {
      if (Selectable* s = o->GetComponent<Selectable>(); s && s->IsInteractable()) {
        // A button's background and its caption both lead to the same button, which must be listed
        // once.
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        break;
      }
      if (o == &window.object()) break;
    }
}

void Navigation::Focus(Selectable* s) { focused_ = s; }
Selectable* Navigation::focused() const { return focused_.get(); }

void Navigation::Move(Scene& scene, Vec2 direction) {
  Canvas* window = TopWindow(scene);
  if (!window) return;
  std::vector<Selectable*> all;
  Candidates(*window, all);
  if (all.empty()) return;
  Selectable* from = focused();
  // The focused element may have gone, been disabled or belong to another window; then the
  // direction is ignored and the first candidate takes the focus.
  if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
    focused_ = all.front();
    return;
  }
  const Vec2 origin = from->GetComponent<UiRect>() ? from->GetComponent<UiRect>()->ScreenCenter() : Vec2{};
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : all) {
    const UiRect* r = s->GetComponent<UiRect>();
    if (s == from || !r) continue;
    const Vec2 d = r->ScreenCenter() - origin;
    const float along = d.x * direction.x + d.y * direction.y;
    // Skips elements behind or level with the current one. A zero direction therefore never moves
    // an existing focus. Going right, an element at (100, 40) scores 100 + 2 * 40 = 180 and loses
    // to one at (150, 0) with 150.
    if (along <= 1) continue;
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Straight ahead first: a step sideways costs twice a step forward.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) focused_ = best;
}

bool Navigation::Activate() {
  Selectable* s = focused();
  if (!s || !s->IsInteractable()) return false;
  const UiRect* r = s->GetComponent<UiRect>();
  const PointerEvent e{-1, r ? r->ScreenCenter() : Vec2{}};
  // A handler may remove the object, so the reference is tested again before each of the three
  // events. They go to all enabled handlers on the object, in the order a real click has: down,
  // up, click.
  Ref<SceneObject> target = &s->object();
  auto each = [&](auto&& call) {
    if (!target) return;
    for (std::size_t i = 0; i < target->componentCount(); ++i) {
      Component* c = target->component(i);
      if (auto* h = dynamic_cast<PointerHandler*>(c); h && c->isActiveAndEnabled()) call(*h);
    }
  };
  each([&](PointerHandler& h) { h.OnPointerDown(e); });
  each([&](PointerHandler& h) { h.OnPointerUp(e); });
  each([&](PointerHandler& h) { h.OnPointerClick(e); });
  return true;
}

bool Navigation::Cancel(Scene& scene) {
  Canvas* window = TopWindow(scene);
  if (!window) return false;
  std::vector<Selectable*> all;
  Candidates(*window, all);
  for (Selectable* s : all)
    if (s->cancel) {
      // Activate presses whatever is focused, so the focus has to move to the cancel button first,
      // and it stays there.
      focused_ = s;
      return Activate();
    }
  return false;
}

void Navigation::OnLateFrame(Scene& scene) {
  Input* in = scene.GetService<Input>();
  const EventSystem* events = scene.GetService<EventSystem>();
  if (!in || (events && events->inputBlocked())) return;
  Canvas* window = TopWindow(scene);
  if (window != window_) {
    // A new window starts without a focus; the first arrow shows it.
    window_ = window;
    focused_ = nullptr;
  }
  // Handled before the test for a window, because onCancelWithoutWindow must also run when there
  // is none. Cancel takes the whole frame: no move or press follows it.
  if (Pressed(*in, "Escape", ControllerButton::B)) {
    if (!Cancel(scene) && onCancelWithoutWindow) onCancelWithoutWindow(window);
    return;
  }
  if (!window) return;
  Vec2 stick;
  // The first controller whose stick is off zero is used. Y is negated so that up is positive, as
  // in screen positions.
  for (int c = 0; c < in->controllerCount() && stick == Vec2{}; ++c)
    stick = {in->GetAxis(c, ControllerAxis::LeftX), -in->GetAxis(c, ControllerAxis::LeftY)};
  // Counts the crossing, not the position: 0.3 to 0.7 moves the focus once, 0.7 to 0.9 does
  // nothing, and the stick must drop below kStickPush before it counts again.
  auto pushed = [&](float now, float before) { return std::abs(now) >= kStickPush && std::abs(before) < kStickPush; };
  Vec2 direction;
  // One direction per frame; when several are pressed together, right wins over left, then up,
  // then down.
  if (Pressed(*in, "Right", ControllerButton::DPadRight) || (pushed(stick.x, lastStick_.x) && stick.x > 0)) direction = {1, 0};
  else if (Pressed(*in, "Left", ControllerButton::DPadLeft) || (pushed(stick.x, lastStick_.x) && stick.x < 0)) direction = {-1, 0};
  else if (Pressed(*in, "Up", ControllerButton::DPadUp) || (pushed(stick.y, lastStick_.y) && stick.y > 0)) direction = {0, 1};
  else if (Pressed(*in, "Down", ControllerButton::DPadDown) || (pushed(stick.y, lastStick_.y) && stick.y < 0)) direction = {0, -1};
  lastStick_ = stick;
  if (direction != Vec2{}) Move(scene, direction);
  if (in->GetKeyDown("Keypad Enter") || Pressed(*in, "Return", ControllerButton::A)) {
    // With no focus yet, the first press just shows where it is; the zero direction makes Move
    // pick the first candidate.
    if (!focused()) Move(scene, {0, 0});
    else Activate();
  }
}

void Navigation::DrawFocus(const Canvas& layer, Painter& painter, const UiDrawContext& ctx) const {
  const Selectable* s = focused();
  if (!s || s->object().GetComponentInParent<Canvas>() != &layer) return;
  const UiRect* r = s->GetComponent<UiRect>();
  const Graphic* g = s->GetComponent<Graphic>();
  if (!r || !g || !s->isActiveAndEnabled()) return;
  const Affine2 m = g->LocalToPixel(ctx);
  const float pad = 8, width = 6;  // reference pixels
  const Vec2 lo = r->rectMin() - Vec2{pad, pad}, hi = r->rectMax() + Vec2{pad, pad};
  const Color ring{1.f, 0.85f, 0.29f, 1.f};
  // Fills the box between two opposite corners. The bands overlap at the ring's corners, which
  // does not show because the colour is opaque. With pad 8 and width 6 a gap of 2 remains around
  // the element.
  auto band = [&](Vec2 a, Vec2 b) {
    const Vec2 quad[4] = {m.Apply(a), m.Apply({b.x, a.y}), m.Apply(b), m.Apply({a.x, b.y})};
    painter.FillConvex(quad, ring);
  };
  band(lo, {hi.x, lo.y + width});
  band({lo.x, hi.y - width}, hi);
  band(lo, {lo.x + width, hi.y});
  band({hi.x - width, lo.y}, hi);
}

}  // namespace hurtle
