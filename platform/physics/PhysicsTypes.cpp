/*
 * Describes the physics enums, setting structs and components to the type registry by name, so
 * that data can be decoded into them and encoded back. Most component fields are getter and setter
 * pairs, which means a decoded value enters through the same setter as one from code. Three
 * fields, the polygon's paths, the edge's points and the joint's connectedBody, go through
 * CheckedField instead: it decodes the value, lets a function judge it in the context of its
 * object, and reports a load error in place of calling the setter. Shared fields are registered on
 * Collider and Joint and reach the concrete types through Base.
 */
#include "platform/physics/PhysicsTypes.h"

#include <fmt/format.h>

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelJoint.h"

namespace hurtle {

namespace {

using Paths = std::vector<std::vector<Vec2>>;

// A field whose decoding checks more than its type: `apply` gets the decoded value and may report
// load errors (the context names the file and the JSON path; the message names the object).
template <class T, class V, class Get, class Apply>
void CheckedField(TypeBuilder<T>& b, std::string name, Get get, Apply apply) {
  FieldInfo f;
  f.name = std::move(name);
  f.typeName = FieldCodec<V>::TypeName();
  f.decode = [apply](Component& c, const Data& d, DecodeContext& ctx) {
    // The count is compared, not tested for zero, because the context may already hold errors from
    // other fields. With 3 errors before and 3 after, this value decoded well and is applied; with
    // 4 after, `apply` is skipped and the component keeps what it had.
    const std::size_t before = ctx.errors().size();
    V value{};
    FieldCodec<V>::Decode(d, value, ctx);
    // The cast is unchecked: T has to be the type the field is registered on or a base of the
    // actual component. Joint as T therefore serves each concrete joint.
    if (ctx.errors().size() == before) apply(static_cast<T&>(c), std::move(value), ctx);
  };
  // The getters passed in below return by value, so encoding works on a copy and cannot alter the
  // component.
  f.encode = [get](const Component& c) { return FieldCodec<V>::Encode(get(static_cast<const T&>(c))); };
  b.info().fields.push_back(std::move(f));
}

}  // namespace

void RegisterPhysicsTypes(TypeRegistry& r) {
  r.RegisterEnum<BodyType>("BodyType",
                           {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}});
  using C = RigidBodyConstraints;
  // The two names that join one axis with the rotation are built from flags here, so a single name
  // in the data can express the mix.
  r.RegisterEnum<C>("RigidBodyConstraints", {{"None", C::None},
                                             {"FreezePositionX", C::FreezePositionX},
                                             {"FreezePositionY", C::FreezePositionY},
                                             {"FreezePosition", C::FreezePosition},
                                             {"FreezeRotation", C::FreezeRotation},
                                             {"FreezePositionXAndRotation", C::FreezePositionX | C::FreezeRotation},
                                             {"FreezePositionYAndRotation", C::FreezePositionY | C::FreezeRotation},
                                             {"FreezeAll", C::FreezeAll}});
  r.RegisterEnum<CapsuleDirection>("CapsuleDirection",
                                   {{"Vertical", CapsuleDirection::Vertical}, {"Horizontal", CapsuleDirection::Horizontal}});
  // These structs are written through member pointers, so no setter sees the single numbers. The
  // filled struct then reaches the joint in one piece, for example through SetMotor.
  r.RegisterStruct<JointMotor>("JointMotor")
      .Field("motorSpeed", &JointMotor::motorSpeed)
      .Field("maxMotorTorque", &JointMotor::maxMotorTorque);
  r.RegisterStruct<JointAngleLimits>("JointAngleLimits").Field("min", &JointAngleLimits::min).Field("max", &JointAngleLimits::max);
  r.RegisterStruct<JointSuspension>("JointSuspension")
      .Field("dampingRatio", &JointSuspension::dampingRatio)
      .Field("frequency", &JointSuspension::frequency)
      .Field("angle", &JointSuspension::angle);

  // Some setters are registered twice: bodyType is a property to be read and written as data, and
  // SetBodyType is also an operation under its own name. Renaming a string here changes the name
  // that data has to use, even if the C++ method stays the same.
  r.Register<RigidBody>("RigidBody")
      .Property("bodyType", &RigidBody::bodyType, &RigidBody::SetBodyType)
      .Property("mass", &RigidBody::mass, &RigidBody::SetMass)
      .Property("gravityScale", &RigidBody::gravityScale, &RigidBody::SetGravityScale)
      .Property("drag", &RigidBody::drag, &RigidBody::SetDrag)
      .Property("angularDrag", &RigidBody::angularDrag, &RigidBody::SetAngularDrag)
      .Property("constraints", &RigidBody::constraints, &RigidBody::SetConstraints)
      .Property("simulated", &RigidBody::simulated, &RigidBody::SetSimulated)
      .Property("bullet", &RigidBody::bullet, &RigidBody::SetBullet)
      .Property("velocity", &RigidBody::velocity, &RigidBody::SetVelocity)
      .Property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::SetAngularVelocity)
      .Operation("SetBodyType", &RigidBody::SetBodyType)
      .Operation("SetSimulated", &RigidBody::SetSimulated)
      .Operation("SetGravityScale", &RigidBody::SetGravityScale)
      .Operation("WakeUp", &RigidBody::WakeUp);

  // Abstract, so it only carries what the colliders share; each concrete collider below adds its
  // own shape fields.
  r.RegisterAbstract<Collider>("Collider")
      .Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger)
      .Property("friction", &Collider::friction, &Collider::SetFriction)
      .Property("bounciness", &Collider::bounciness, &Collider::SetBounciness)
      .Property("offset", &Collider::offset, &Collider::SetOffset)
      .Operation("SetTrigger", &Collider::SetTrigger);
  r.Register<BoxCollider>("BoxCollider").Base<Collider>().Property("size", &BoxCollider::size, &BoxCollider::SetSize);
  r.Register<CircleCollider>("CircleCollider")
      .Base<Collider>()
      .Property("radius", &CircleCollider::radius, &CircleCollider::SetRadius);
  r.Register<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Property("size", &CapsuleCollider::size, &CapsuleCollider::SetSize)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
  auto polygon = r.Register<PolygonCollider>("PolygonCollider").Base<Collider>();
  CheckedField<PolygonCollider, Paths>(
      polygon, "paths", [](const PolygonCollider& p) { return p.paths(); },
      [](PolygonCollider& p, Paths paths, DecodeContext& ctx) {
        // Every outline is checked before SetPaths is called, so one bad outline leaves the
        // collider's paths as they were. If path 1 of three is bad, the error names 1 and path 2
        // is not looked at. An empty list passes and is handed on.
        for (std::size_t i = 0; i < paths.size(); ++i) {
          // An empty string means the outline is simple; otherwise it holds the reason, which goes
          // into the message.
          if (std::string why = ConvexDecomposition::WhyNotSimple(paths[i]); !why.empty()) {
            // Has to be alive while the error is reported, so that the JSON path includes the
            // index of the bad outline.
            PathScope at(ctx, i);
            ctx.Error(fmt::format("path {} of the PolygonCollider on {} is not a simple outline: {}", i,
                                  p.object().Path(), why));
            return;
          }
        }
        p.SetPaths(std::move(paths));
      });
  auto edge = r.Register<EdgeCollider>("EdgeCollider").Base<Collider>();
  CheckedField<EdgeCollider, std::vector<Vec2>>(
      edge, "points", [](const EdgeCollider& e) { return e.points(); },
      [](EdgeCollider& e, std::vector<Vec2> points, DecodeContext& ctx) {
        // Two points make the shortest chain, a single edge. With none or one, the error is
        // recorded and the collider keeps its previous points.
        if (points.size() < 2) ctx.Error(fmt::format("the EdgeCollider on {} needs at least two points", e.object().Path()));
        else e.SetPoints(std::move(points));
      });

  auto joint = r.RegisterAbstract<Joint>("Joint");
  CheckedField<Joint, Ref<RigidBody>>(
      joint, "connectedBody", [](const Joint& j) { return Ref<RigidBody>(j.connectedBody()); },
      [](Joint& j, Ref<RigidBody> body, DecodeContext& ctx) {
        // This test must come first. Without a RigidBody on the object, GetComponent gives null,
        // and an empty connectedBody would then compare equal to it and be reported as connected
        // to itself. With one present, an empty reference passes both tests and
        // SetConnectedBody(nullptr) ties the joint to the world. The object's RigidBody must
        // already be there when this field is decoded.
        if (!j.object().GetComponent<RigidBody>())
          ctx.Error(fmt::format("the joint on {} needs a RigidBody on the same object", j.object().Path()));
        else if (body.get() == j.object().GetComponent<RigidBody>())
          ctx.Error(fmt::format("the joint on {} is connected to its own body", j.object().Path()));
        else j.SetConnectedBody(body.get());
      });
  // CheckedField returns nothing to chain on, so the builder was kept in a variable and the plain
  // properties continue from it.
  joint.Property("anchor", &Joint::anchor, &Joint::SetAnchor)
      .Property("connectedAnchor", &Joint::connectedAnchor, &Joint::SetConnectedAnchor)
      .Property("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor, &Joint::SetAutoConfigureConnectedAnchor)
      .Property("enableCollision", &Joint::enableCollision, &Joint::SetEnableCollision)
      .Property("breakForce", &Joint::breakForce, &Joint::SetBreakForce)
      .Property("breakTorque", &Joint::breakTorque, &Joint::SetBreakTorque);
  // The limits travel as one struct, so SetLimits gets min and max together and never a new min
  // beside an old max. The check on connectedBody comes along with Base<Joint>().
  r.Register<HingeJoint>("HingeJoint")
      .Base<Joint>()
      .Property("useLimits", &HingeJoint::useLimits, &HingeJoint::SetUseLimits)
      .Property("limits", &HingeJoint::limits, &HingeJoint::SetLimits)
      .Property("useMotor", &HingeJoint::useMotor, &HingeJoint::SetUseMotor)
      .Property("motor", &HingeJoint::motor, &HingeJoint::SetMotor)
      .Operation("SetUseMotor", &HingeJoint::SetUseMotor)
      .Operation("SetUseLimits", &HingeJoint::SetUseLimits);
  r.Register<DistanceJoint>("DistanceJoint")
      .Base<Joint>()
      .Property("distance", &DistanceJoint::distance, &DistanceJoint::SetDistance)
      .Property("autoConfigureDistance", &DistanceJoint::autoConfigureDistance, &DistanceJoint::SetAutoConfigureDistance)
      .Property("maxDistanceOnly", &DistanceJoint::maxDistanceOnly, &DistanceJoint::SetMaxDistanceOnly);
  r.Register<FixedJoint>("FixedJoint")
      .Base<Joint>()
      .Property("frequency", &FixedJoint::frequency, &FixedJoint::SetFrequency)
      .Property("dampingRatio", &FixedJoint::dampingRatio, &FixedJoint::SetDampingRatio);
  // Takes the same JointMotor struct as the hinge, so a change to that struct's fields alters the
  // data of both joints.
  r.Register<WheelJoint>("WheelJoint")
      .Base<Joint>()
      .Property("suspension", &WheelJoint::suspension, &WheelJoint::SetSuspension)
      .Property("useMotor", &WheelJoint::useMotor, &WheelJoint::SetUseMotor)
      .Property("motor", &WheelJoint::motor, &WheelJoint::SetMotor)
      .Operation("SetUseMotor", &WheelJoint::SetUseMotor);
}

}  // namespace hurtle
