#pragma once
// Internal to platform/physics: conversions between our types and Box2D's. Never include this
// from a public header.
#include <box2d/box2d.h>

#include "platform/core/Math.h"
#include "platform/physics/JointMotor.h"

namespace hurtle::b2 {

inline constexpr float kRadPerDeg = 1.f / kDegPerRad;

inline b2Vec2 To(Vec2 v) { return {v.x, v.y}; }
inline Vec2 From(const b2Vec2& v) { return {v.x, v.y}; }
inline float ToRadians(float degrees) { return degrees * kRadPerDeg; }
inline float ToDegrees(float radians) { return radians * kDegPerRad; }

/// Motor settings into a revolute or wheel joint.
template <class J>
void SetMotor(J& joint, const JointMotor& motor) {
  joint.SetMotorSpeed(ToRadians(motor.motorSpeed));
  joint.SetMaxMotorTorque(motor.maxMotorTorque);
}

}  // namespace hurtle::b2
