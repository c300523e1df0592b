/*
 * Tests pointer hits against the element's rectangle and maps its local space to the painter's
 * pixels.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Affine2.h"
#include "platform/ui/UiRect.h"

namespace hurtle {

UiRect* Graphic::rect() const { return object().GetComponent<UiRect>(); }

bool Graphic::Raycast(Vec2 screen) const {
  const UiRect* r = rect();
  return raycastTarget && r && r->ContainsScreenPoint(screen);
}

Affine2 Graphic::LocalToPixel(const UiDrawContext& ctx) const {
  // Turns y into screenHeight - y: at height 1080, 1000 becomes 80.
  const Affine2 flip{1, 0, 0, -1, 0, static_cast<float>(ctx.screenHeight)};
  return flip * Affine2::Of(transform());
}

}  // namespace hurtle
