#pragma once
/// Keeps the anchor points of the two bodies at `distance`: a rigid rod, or with maxDistanceOnly a
/// rope that may go slack.
#include "platform/physics/Joint.h"

namespace hurtle {

class DistanceJoint final : public Joint {
 public:
  /// World units (at least 0.005).
  float distance() const { return distance_; }
  void SetDistance(float distance);
  /// When set (the default), the distance is the anchors' distance when the joint is first created.
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool on);
  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool on);

 protected:
  b2Joint* CreateNative(b2World& world, const Frame& frame) override;
  const char* kindName() const override { return "DistanceJoint"; }
  void FrameChanged() override {
    if (autoConfigureDistance_) distanceSet_ = false;
  }

 private:
  float distance_ = 1.f;
  bool autoConfigureDistance_ = true;
  bool distanceSet_ = false;
  bool maxDistanceOnly_ = false;
};

}  // namespace hurtle
