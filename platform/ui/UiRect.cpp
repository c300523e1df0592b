/*
 * Computes an element's size and local position from its anchors, and reads moves made directly on
 * the Transform back as anchored positions. Apply remembers the position it wrote and the anchor
 * point it used; a Transform that differs from that pair has been moved by other code. Until the
 * first Apply, only the stored anchoredPosition_ counts.
 */
#include "platform/ui/UiRect.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace hurtle {

Vec2 UiRect::anchoredPosition() const {
  if (laidOut_) {
    const Vec2 local = transform().localPosition().xy();
    if (local != lastLocal_) return local - lastAnchorRef_;
  }
  return anchoredPosition_;
}

void UiRect::SetAnchoredPosition(Vec2 position) {
  anchoredPosition_ = position;
  if (!laidOut_) return;
  const Vec3 local = transform().localPosition();
  // Renewing lastLocal_ along with the Transform keeps the next Apply from taking this move for
  // one made elsewhere.
  lastLocal_ = lastAnchorRef_ + position;
  transform().SetLocalPosition({lastLocal_.x, lastLocal_.y, local.z});
}

void UiRect::Apply(Vec2 parentSize, Vec2 parentPivot) {
  size_ = {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
           (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
  // For a parent 1920 wide with pivot 0.5, both anchors at 1 give 1920 * (1 - 0.5) = 960, its
  // right edge.
  const Vec2 anchorRef{parentSize.x * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x - parentPivot.x),
                       parentSize.y * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y - parentPivot.y)};
  Transform& t = transform();
  const Vec3 local = t.localPosition();
  // Has to come before want is computed, or the layout would undo the move.
  if (laidOut_ && local.xy() != lastLocal_) anchoredPosition_ = local.xy() - lastAnchorRef_;
  const Vec2 want = anchorRef + anchoredPosition_;
  if (want != local.xy()) t.SetLocalPosition({want.x, want.y, local.z});
  lastLocal_ = want;
  lastAnchorRef_ = anchorRef;
  laidOut_ = true;
}

void UiRect::LayoutNow() {
  SceneObject* parent = object().parent();
  if (!parent) return;
  // A root canvas's own rectangle is not laid out: the canvas itself holds the screen's size.
  if (const Canvas* c = parent->GetComponent<Canvas>(); c && !c->isNested())
    Canvas::LayoutSubtree(object(), c->size(), {0.5f, 0.5f});
  else if (const UiRect* p = parent->GetComponent<UiRect>())
    Canvas::LayoutSubtree(object(), p->size(), p->pivot);
  else if (c)
    Canvas::LayoutSubtree(object(), c->size(), {0.5f, 0.5f});
}

bool UiRect::ContainsScreenPoint(Vec2 screen) const {
  const Vec2 local = transform().InverseTransformPoint(screen);
  const Vec2 lo = rectMin(), hi = rectMax();
  return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

Vec2 UiRect::ScreenCenter() const { return transform().TransformPoint((rectMin() + rectMax()) * 0.5f); }

}  // namespace hurtle
