#pragma once
/// A picture or a plain colour over the element's rectangle, optionally filled in part: from one
/// side (horizontal, vertical) or as a sweep around the centre (radial), by fillAmount 0..1.
/// Sliced: the picture's outer sliceBorder (a share of its width and height) is kept at
/// sliceSize reference units whatever the rectangle's size, and only the middle stretches, so
/// corners and outlines of a panel look the same on every panel.
#include <memory>
#include <vector>

#include "platform/ui/Graphic.h"

namespace hurtle {

class Sprite;

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  // Designer fields.
  std::shared_ptr<const Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  /// Radial360 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  float sliceBorder = 0.25f;
  float sliceSize = 24;

  /// Clamped to 0..1.
  void SetFillAmount(float amount) { fillAmount = math::Clamp01(amount); }

  void DrawUi(Painter& painter, const UiDrawContext& ctx) override;

 private:
  void BuildOutline(Vec2 lo, Vec2 hi);
  void DrawSliced(Painter& painter, const Affine2& m, Vec2 lo, Vec2 hi);
  std::vector<Vec2> outline_;  // local points, drawn as a fan from the first
};

}  // namespace hurtle
