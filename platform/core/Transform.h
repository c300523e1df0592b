#pragma once
/// Pose of a scene object relative to its parent: position (x, y, z), angle about z in degrees and
/// scale (x, y, z). World values compose through the parents: world = parent * translate * rotate * scale.
#include <cstdint>

#include "platform/core/Math.h"

namespace hurtle {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  /// Degrees about z.
  float localAngle() const { return localAngle_; }
  void SetLocalAngle(float degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 position() const;
  void SetPosition(Vec3 worldPosition);
  void SetPosition(Vec2 worldPosition) { SetPosition(Vec3(worldPosition, position().z)); }
  /// World angle in degrees (sum of the angles up the tree; a mirrored parent flips the sign).
  float angle() const;
  void SetAngle(float worldDegrees);
  /// World scale, ignoring any rotation between the levels (what a 2D game needs).
  Vec3 lossyScale() const;

  /// Unit vectors of the local x and y axes in world space.
  Vec2 right() const;
  Vec2 up() const;

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 localDir) const { return localDir.Rotated(angle()); }

  /// Counts every change to this transform; lets caches (physics, renderers) see moves cheaply.
  std::uint32_t version() const { return version_; }

 private:
  struct Affine {
    float a, b, c, d, tx, ty;  // [a c tx; b d ty]
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;

  SceneObject& owner_;
  Vec3 localPosition_{};
  float localAngle_ = 0;
  Vec3 localScale_{1, 1, 1};
  std::uint32_t version_ = 0;
};

}  // namespace hurtle
