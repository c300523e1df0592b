/*
 * Holds the length for a Box2D distance joint, either measured between the anchors or given by the
 * caller. Once known, the length outlives the native joint, which is rebuilt whenever the length
 * or the rope mode changes.
 */
#include "platform/physics/DistanceJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/B2Convert.h"

namespace hurtle {

b2Joint* DistanceJoint::CreateNative(b2World& world, const Frame& f) {
  if (autoConfigureDistance_ && !distanceSet_) {
    // Measured once: a later rebuild reuses the length even if the bodies have moved, until
    // FrameChanged clears the flag.
    distance_ = Vec2::Distance(f.worldAnchor, f.worldConnectedAnchor);
    distanceSet_ = true;
  }
  b2DistanceJointDef d;
  Connect(d, f);
  d.length = std::max(distance_, b2_linearSlop);
  d.maxLength = d.length;
  d.minLength = maxDistanceOnly_ ? 0.f : d.length;  // stiffness 0: rigid between the two
  return world.CreateJoint(&d);
}

void DistanceJoint::SetDistance(float distance) {
  if (!std::isfinite(distance)) {
    Log::Error("DistanceJoint on {}: distance is not finite; ignored", object().Path());
    return;
  }
  distance_ = std::max(distance, b2_linearSlop);
  distanceSet_ = true;
  if (joint_) Recreate();
}

void DistanceJoint::SetAutoConfigureDistance(bool on) {
  autoConfigureDistance_ = on;
  // Freezes the current value, so the next creation does not measure.
  if (!on) distanceSet_ = true;
}

void DistanceJoint::SetMaxDistanceOnly(bool on) {
  if (on == maxDistanceOnly_) return;
  maxDistanceOnly_ = on;
  if (joint_) Recreate();
}

}  // namespace hurtle
