#pragma once
/// The camera that shows the world: orthographic, looking along +z, centred on its object's
/// position (rotation is ignored). Screen points are in drawing pixels with the origin at the
/// bottom-left corner and y up, as Input reports them.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {

struct Affine2;

class Camera : public Component {
 public:
  // Designer fields.
  /// Half the view's height in world units.
  float orthographicSize = 5;
  Color backgroundColor = Color::Bytes(49, 77, 121);

  /// The camera the renderer draws with: the first enabled camera of the scene tagged
  /// "MainCamera", else the first enabled one; nullptr when there is none.
  static Camera* Main(const Scene& scene);

  /// Size of the picture it draws into; the renderer sets it each frame (default 1920 × 1080,
  /// which is what headless runs without a renderer use).
  void SetPixelSize(int width, int height);
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  float aspect() const { return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_); }
  /// Half width and half height of the view in world units.
  Vec2 halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }
  float pixelsPerUnit() const;

  /// `screen.z` is the distance in front of the camera; the result's z is camera z + screen.z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// The result's z is the point's distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// World units to output pixels with y down (what the painter takes).
  Affine2 WorldToPixel() const;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int pixelWidth_ = 1920, pixelHeight_ = 1080;
};

}  // namespace hurtle
