#pragma once
/// Base of the visible interface elements (Image, TextLabel). Drawn by its canvas over the
/// element's UiRect; a raycast target unless raycastTarget is off.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {

class Painter;
class UiRect;
struct Affine2;

/// What a graphic needs to know about the canvas drawing it.
struct UiDrawContext {
  float canvasScale = 1;  ///< screen pixels per reference pixel
  int screenHeight = 0;   ///< for turning y-up canvas space into the painter's y-down pixels
};

class Graphic : public Component {
 public:
  // Designer fields.
  Color color = Color::White();
  bool raycastTarget = true;

  /// Multiplies color when drawn; set by a Button or Toggle for its pressed and disabled looks, so
  /// the colour that game code sets stays what it reads back.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  /// color × tint.
  Color drawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

  /// The element's rectangle (nullptr when the object has none: nothing is drawn or hit).
  UiRect* rect() const;
  /// Whether the graphic catches the pointer at `screen` (pixels, y up).
  bool Raycast(Vec2 screen) const;

  /// Element's local space to the painter's pixels.
  Affine2 LocalToPixel(const UiDrawContext& ctx) const;
  /// Called by the canvas, main thread, inside the renderer's interface pass.
  virtual void DrawUi(Painter& painter, const UiDrawContext& ctx) = 0;

 private:
  Color tint_ = Color::White();
};

}  // namespace hurtle
