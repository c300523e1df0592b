#pragma once
/// Pointer events on interface elements. A component that wants them derives from PointerHandler
/// besides Component (class FireButton : public Component, public PointerHandler). The event
/// system sends them to the topmost element under the pointer, or to its nearest ancestor that has
/// a handler; "up" goes to the element that got "down", and "click" follows "up" when the pointer
/// is released over that same element. Each finger is tracked on its own.
#include "platform/core/Math.h"

namespace hurtle {

struct PointerEvent {
  int pointerId = 0;  ///< Input finger id (Input::kMouseFinger for the mouse)
  Vec2 position;      ///< screen pixels, y up
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace hurtle
