#pragma once
/// Base of everything drawn in the world (sprites, meshes, lines, particles). The renderer draws
/// the enabled ones of the scene in ascending sortingOrder; on a tie, farther objects (larger z)
/// first, then in the order they were enabled.
#include "platform/core/Component.h"

namespace hurtle {

class Painter;
struct Affine2;

class Renderable : public Component {
 public:
  /// Designer field: draw order among world renderers.
  int sortingOrder = 0;

  ~Renderable() override;
  /// Derived classes that react to enabling call these first.
  void OnEnable() override;
  void OnDisable() override;

  /// Draws with `worldToPixel` mapping world units to output pixels (y down). Main thread,
  /// inside Renderer::OnDraw.
  virtual void Draw(Painter& painter, const Affine2& worldToPixel) = 0;
};

}  // namespace hurtle
