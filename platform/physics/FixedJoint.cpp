/*
 * Builds a Box2D weld joint from the frame that Joint prepares. Changing the spring settings
 * rebuilds the native joint, and the stored reference angle keeps the weld's original pose.
 */
#include "platform/physics/FixedJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/internal/B2Convert.h"

namespace hurtle {

b2Joint* FixedJoint::CreateNative(b2World& world, const Frame& f) {
  b2WeldJointDef d;
  Connect(d, f);
  d.referenceAngle = f.referenceAngle;
  // Must follow Connect, since the stiffness is computed from the two bodies. At frequency 0 the
  // stiffness stays 0, which Box2D treats as rigid.
  if (frequency_ > 0.f) b2AngularStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, d.bodyA, d.bodyB);
  return world.CreateJoint(&d);
}

void FixedJoint::SetFrequency(float hertz) {
  if (!std::isfinite(hertz)) {
    Log::Error("FixedJoint on {}: frequency is not finite; ignored", object().Path());
    return;
  }
  frequency_ = std::max(hertz, 0.f);
  if (joint_) Recreate();
}

void FixedJoint::SetDampingRatio(float ratio) {
  if (!std::isfinite(ratio)) {
    Log::Error("FixedJoint on {}: damping ratio is not finite; ignored", object().Path());
    return;
  }
  dampingRatio_ = std::max(ratio, 0.f);
  if (joint_) Recreate();
}

}  // namespace hurtle
