#pragma once
/// The root of a piece of interface, drawn over the world. Its rectangle is the whole screen in
/// reference pixels: the screen scaled by ReferenceScale (the 1920 × 1080 reference fitted
/// inside). Its object is placed at the screen centre with that scale, so world positions below it
/// are screen pixels (y up). Canvases draw in ascending sortingOrder; elements
/// inside a canvas draw in hierarchy order (later siblings on top).
///
/// A canvas nested inside another is laid out by its UiRect like any element and is not scaled
/// again: the whole tree has the root's scale. It is its own layer, though: it draws and catches
/// the pointer in its own sortingOrder (a modal question above the bars of the screen), and its
/// elements are not part of the parent's layer.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {

class Painter;
class Graphic;

class Canvas : public Component {
 public:
  // Designer fields.
  int sortingOrder = 0;
  Vec2 referenceResolution{1920, 1080};

  /// Screen pixels per reference pixel, after the last layout (a nested canvas: its root's).
  float scaleFactor() const;
  /// Size in reference pixels, after the last layout.
  Vec2 size() const;
  /// The canvas at the top of this one's tree (itself when it is not nested).
  const Canvas& rootCanvas() const;
  bool isNested() const { return &rootCanvas() != this; }

  /// Places the canvas for a screen of `width` × `height` pixels and lays out everything below it
  /// (inactive objects too, so their positions are right when they are shown).
  void Layout(int width, int height);
  /// Draws this canvas's active graphics (not those of canvases nested in it).
  void Draw(Painter& painter);
  /// Active, enabled graphics of this canvas's layer in drawing order (for raycasts).
  void CollectGraphics(std::vector<Graphic*>& out) const;
  /// Whether this canvas's layer, as last laid out, hides all that is drawn before it on a screen
  /// of `width` × `height` pixels: its first graphic is a plain opaque Image (no picture, not
  /// rotated) whose rectangle covers the whole screen, as a front cover's sky does.
  bool CoversScreen(int width, int height) const;

  /// Root canvases of the scene (not nested in another canvas) that are active and enabled, in
  /// drawing order.
  static std::vector<Canvas*> RootCanvases(const Scene& scene);
  /// Every active, enabled canvas of the scene, nested ones too, in drawing order: ascending
  /// sortingOrder, a nested canvas after its ancestors on a tie.
  static std::vector<Canvas*> Layers(const Scene& scene);
  /// Lays out every root canvas of the scene.
  static void LayoutAll(const Scene& scene, int width, int height);
  /// The renderer's interface pass: lays out and draws every root canvas, from the last layer
  /// that covers the screen up (what lies under a cover is not drawn).
  static void DrawAll(Scene& scene, Painter& painter);
  /// The renderer's test of whether the world is hidden: lays out the canvases for a screen of
  /// `width` × `height` pixels and says whether one of them covers it.
  static bool AnyCoversScreen(Scene& scene, int width, int height);
  /// Lays out `object` and its subtree inside a parent rectangle.
  static void LayoutSubtree(SceneObject& object, Vec2 parentSize, Vec2 parentPivot);
  /// Screen size used before anything was drawn (the last one laid out, else 1920 × 1080).
  static void LastScreenSize(int& width, int& height);

  ~Canvas() override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scale_ = 1;
  Vec2 size_{1920, 1080};
};

}  // namespace hurtle
