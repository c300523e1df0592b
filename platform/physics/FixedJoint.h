#pragma once
/// Welds this object's body to the connected body (or the world) in their pose at creation.
/// With a frequency above 0 the angle is held by a spring instead.
#include "platform/physics/Joint.h"

namespace hurtle {

class FixedJoint final : public Joint {
 public:
  /// Spring frequency in hertz; 0 (the default) is rigid.
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);
  /// 0 (none) .. 1 (critical).
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);

 protected:
  b2Joint* CreateNative(b2World& world, const Frame& frame) override;
  const char* kindName() const override { return "FixedJoint"; }

 private:
  float frequency_ = 0.f;
  float dampingRatio_ = 0.f;
};

}  // namespace hurtle
