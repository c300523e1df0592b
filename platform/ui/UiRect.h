#pragma once
/// The rectangle of an interface element inside its parent's: anchors (fractions of the parent's
/// rectangle), pivot (fraction of its own), position of the pivot relative to the anchors, and size.
/// Units are reference pixels of the canvas (1920 × 1080 before scaling).
///
/// Layout writes the element's Transform local position (pivot relative to the parent's pivot), so
/// interface objects can be moved, scaled and rotated through their Transform like any object and
/// their world positions are screen pixels (y up). A local position changed by code is taken over
/// as the new anchored position at the next layout.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {

class UiRect : public Component {
 public:
  // Designer fields.
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Size added to the anchors' span; with equal anchors, the size itself.
  Vec2 sizeDelta{100, 100};

  /// Pivot relative to the anchor point, reference pixels.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  /// Size after the last layout.
  Vec2 size() const { return size_; }
  /// The rectangle in the element's local space.
  Vec2 rectMin() const { return {-pivot.x * size_.x, -pivot.y * size_.y}; }
  Vec2 rectMax() const { return {(1 - pivot.x) * size_.x, (1 - pivot.y) * size_.y}; }
  /// Whether a screen point (pixels, y up) is inside the rectangle as drawn.
  bool ContainsScreenPoint(Vec2 screen) const;
  /// The rectangle's centre in screen pixels (for the driver's "press this button").
  Vec2 ScreenCenter() const;

  /// Sets size and local position for a parent rectangle of `parentSize` with pivot `parentPivot`.
  void Apply(Vec2 parentSize, Vec2 parentPivot);
  /// Lays out this element and its subtree from its parent's last layout.
  void LayoutNow();

  void OnCreate() override { LayoutNow(); }

 private:
  Vec2 anchoredPosition_;
  Vec2 size_{100, 100};
  Vec2 lastAnchorRef_, lastLocal_;
  bool laidOut_ = false;
};

}  // namespace hurtle
