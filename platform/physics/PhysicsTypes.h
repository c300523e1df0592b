#pragma once
/// Registration of the physics components with the type registry, so that templates can describe
/// bodies, shapes and joints: RigidBody, BoxCollider, CircleCollider, CapsuleCollider,
/// PolygonCollider, EdgeCollider, HingeJoint, DistanceJoint, FixedJoint, WheelJoint (and the
/// abstract Collider and Joint that hold their shared fields). Called once at start-up.
namespace hurtle {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace hurtle
