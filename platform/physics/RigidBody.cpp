/*
 * Ties a scene object to one Box2D body: settings live in members, go into the body when
 * EnsureBody creates it, and are passed on by the setters afterwards. Around each step,
 * SyncBeforeStep carries moved transforms and pending moves into the body, and WriteBack carries
 * the simulated pose out again. Both need an existing body and run in that order, because
 * WriteBack reads the start pose and velocities saved before the step. syncedVersion_ marks the
 * transform state both sides last agreed on, which tells a move by game code from the body's own
 * writes.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/B2Convert.h"

namespace hurtle {

namespace {

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

bool Finite(float v) { return std::isfinite(v); }

// The scene root's transform is the identity unless someone moved it: then world equals local.
bool IsIdentityRoot(const Transform& t) {
  return t.parent() == nullptr && t.localPosition() == Vec3{} && t.localAngle() == 0.f &&
         t.localScale() == Vec3{1, 1, 1};
}

}  // namespace

RigidBody::RigidBody() = default;

// Colliders are detached but not rebuilt here, unlike in Destroy and OnDestroy, which let them
// find another body.
RigidBody::~RigidBody() { DestroyNative(false); }

// Returns true when the caller has to stop, so setters can write "if (Refuse(...)) return;". The
// value is tested by the caller, and only a failure is logged.
bool RigidBody::Refuse(const char* what, bool finite) const {
  if (!finite) Log::Error("RigidBody on {}: {} is not finite; ignored", object().Path(), what);
  return !finite;
}

// Sums the versions of this transform and its ancestors. The depth counts the transform itself: a
// parentless object gives 1, its child 2. Comparing for inequality is enough, so wrap-around of
// the unsigned sum does no harm.
std::uint32_t RigidBody::ChainVersion(int* depth) const {
  // Versions only grow, so their sum up the tree changes whenever this transform or an ancestor's does.
  std::uint32_t sum = 0;
  int d = 0;
  for (const Transform* t = &transform(); t; t = t->parent(), ++d) sum += t->version();
  if (depth) *depth = d;
  return sum;
}

// Returns the existing body, or creates it from the members. The result is null once the component
// is removed or while the pose is not finite; in the latter case a later call tries again.
b2Body* RigidBody::EnsureBody() {
  if (body_ || removed_) return body_;
  Vec3 p = transform().position();
  float angle = transform().angle();
  if (!p.IsFinite() || !std::isfinite(angle)) {
    Log::Error("RigidBody on {}: the object's pose is not finite; it gets no body", object().Path());
    return nullptr;
  }
  world_ = &PhysicsWorld::Of(scene());
  b2BodyDef def;
  def.type = ToB2(type_);
  def.position = {p.x, p.y};
  def.angle = b2::ToRadians(angle);
  if (type_ != BodyType::Static) {
    def.linearVelocity = b2::To(velocity_);
    def.angularVelocity = b2::ToRadians(angularVelocity_);
  }
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.bullet = bullet_;
  def.fixedRotation = HasFlag(constraints_, RigidBodyConstraints::FreezeRotation);
  def.enabled = false;  // UpdateEnabled decides
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = world_->native().CreateBody(&def);
  ApplyMass();
  // Scale, version and depth are recorded at creation, so the first SyncBeforeStep does not take
  // the starting pose for a move or rebuild the colliders.
  builtScale_ = transform().lossyScale();
  syncedVersion_ = ChainVersion(&depth_);
  world_->Add(*this);
  UpdateEnabled();
  // Colliders below that sat on an ancestor's body, or were static, belong to this body now.
  for (Collider* c : object().GetComponentsInChildren<Collider>(true))
    if (c->attached() && c->attachedRigidBody() != this && c->object().GetComponentInParent<RigidBody>() == this)
      c->Rebuild();
  return body_;
}

void RigidBody::DestroyNative(bool reattachColliders) {
  if (!body_) return;
  // DetachCollider erases from colliders_, so the walk uses a copy. The same copy still names the
  // colliders to rebuild once the list is empty.
  std::vector<Collider*> colliders = colliders_;
  for (Collider* c : colliders) c->Detach();
  b2Body* body = body_;
  // Cleared before the native body goes, so that methods reached during the teardown take their
  // no-body path instead of touching it.
  body_ = nullptr;
  world_->Remove(*this);
  world_->native().DestroyBody(body);  // joints on it are told through the destruction listener
  // Colliders that stay in play move to the next body up, or become static.
  if (reattachColliders)
    for (Collider* c : colliders) c->Rebuild();
}

void RigidBody::Destroy() {
  Component::Destroy();
  // Set before the teardown: colliders are rebuilt there, and EnsureBody must not give this
  // component a new body if it is asked for one.
  removed_ = true;
  DestroyNative(true);
}

void RigidBody::OnEnable() {
  EnsureBody();
  // EnsureBody returns early when the body already exists, so a re-enabled component needs this
  // call to get back into the world.
  UpdateEnabled();
}

void RigidBody::OnDisable() { UpdateEnabled(); }

void RigidBody::OnDestroy() {
  removed_ = true;
  DestroyNative(true);
}

void RigidBody::OnDestroyQueued() { UpdateEnabled(); }

void RigidBody::UpdateEnabled() {
  if (!body_) return;
  // A body whose object waits for its destruction stays out of the world, whatever asks for it.
  bool want = simulated_ && isActiveAndEnabled() && !object().destroyQueued();
  if (body_->IsEnabled() != want) body_->SetEnabled(want);
}

void RigidBody::AttachCollider(Collider& c) {
  colliders_.push_back(&c);
  // Box2D recomputes the mass from the fixtures as they come and go, so the configured mass has to
  // be put back after each change.
  ApplyMass();
}

void RigidBody::DetachCollider(Collider& c) {
  std::erase(colliders_, &c);
  ApplyMass();
}

// Gives a dynamic body the configured mass while keeping the mass distribution of its shapes.
// Box2D takes and returns inertia about the body origin, so the part caused by the centre's offset
// is removed, the rest scaled, and the offset part added again for the new mass.
void RigidBody::ApplyMass() {
  if (!body_ || type_ != BodyType::Dynamic) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  const bool fixed = body_->IsFixedRotation();
  if (md.mass > 0.f) {
    // Keep the shapes' centre and inertia, scaled to the designer's mass. Inertia about the centre
    // is kept clear of zero: Box2D asserts on it, and a far offset cancels it in floats.
    const float k = mass_ / md.mass;
    const float c2 = b2Dot(md.center, md.center);
    // Example: shapes of mass 4 with centre (1, 0) and inertia 5, configured mass 2. Then k = 0.5
    // and c2 = 1, the centred inertia is (5 - 4) * 0.5 = 0.5, and the origin inertia set below is
    // 2 * 1 + 0.5 = 2.5.
    const float centred = std::max((md.I - md.mass * c2) * k, 1e-6f * mass_ * (1.f + c2));
    md.mass = mass_;
    md.I = fixed ? 0.f : mass_ * c2 + centred;
  } else {
    // No solid shape: a unit square's inertia, so torques still turn it.
    md.mass = mass_;
    md.center.SetZero();
    // A unit square has inertia m * (1 + 1) / 12 about its centre, so mass 3 gives 0.5.
    md.I = fixed ? 0.f : mass_ / 6.f;
  }
  body_->SetMassData(&md);
}

void RigidBody::SetBodyType(BodyType type) {
  if (type == type_) return;
  type_ = type;
  if (type == BodyType::Static) movePending_ = rotatePending_ = false;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType makes Box2D recompute the mass from the shapes; this restores the configured one for a
  // body that became dynamic.
  ApplyMass();
}

void RigidBody::SetMass(float kilograms) {
  if (!std::isfinite(kilograms) || kilograms <= 0.f) {
    Log::Error("RigidBody on {}: mass {} is not a positive number; ignored", object().Path(), kilograms);
    return;
  }
  mass_ = kilograms;
  ApplyMass();
}

float RigidBody::inertia() const {
  if (!body_ || type_ != BodyType::Dynamic) return 0.f;
  b2Vec2 c = body_->GetLocalCenter();
  // GetInertia is about the body origin; subtracting mass times squared centre distance gives it
  // about the centre of mass. An origin inertia of 2.5 with mass 2 and centre (1, 0) yields 0.5.
  return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

Vec2 RigidBody::worldCenterOfMass() const { return body_ ? b2::From(body_->GetWorldCenter()) : position(); }

void RigidBody::SetGravityScale(float scale) {
  if (Refuse("gravity scale", Finite(scale))) return;
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A sleeping body is not integrated, so without waking it a new gravity scale would have no
    // visible effect.
    body_->SetAwake(true);
  }
}

void RigidBody::SetDrag(float perSecond) {
  if (Refuse("drag", Finite(perSecond))) return;
  drag_ = std::max(perSecond, 0.f);
  if (body_) body_->SetLinearDamping(drag_);
}

void RigidBody::SetAngularDrag(float perSecond) {
  if (Refuse("angular drag", Finite(perSecond))) return;
  angularDrag_ = std::max(perSecond, 0.f);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
  constraints_ = constraints;
  if (!body_) return;
  bool fixed = HasFlag(constraints, RigidBodyConstraints::FreezeRotation);
  if (body_->IsFixedRotation() != fixed) {
    body_->SetFixedRotation(fixed);
    // Changing the fixed-rotation flag resets the mass data in Box2D, and the inertia has to
    // switch between zero and its real value.
    ApplyMass();
  }
}

void RigidBody::SetSimulated(bool on) {
  simulated_ = on;
  UpdateEnabled();
}

void RigidBody::SetBullet(bool on) {
  bullet_ = on;
  if (body_) body_->SetBullet(on);
}

Vec2 RigidBody::velocity() const { return body_ ? b2::From(body_->GetLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(Vec2 v) {
  if (Refuse("velocity", v.IsFinite())) return;
  // The member seeds a body created later; once a body exists, velocity() reads the body and this
  // copy can be out of date.
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(b2::To(v));
}

float RigidBody::angularVelocity() const {
  return body_ ? b2::ToDegrees(body_->GetAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
  if (Refuse("angular velocity", Finite(degreesPerSecond))) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(b2::ToRadians(degreesPerSecond));
}

Vec2 RigidBody::position() const { return body_ ? b2::From(body_->GetPosition()) : transform().position().xy(); }

float RigidBody::rotation() const { return body_ ? b2::ToDegrees(body_->GetAngle()) : transform().angle(); }

// Writes a world pose into the transform and keeps its local z, which the 2D simulation knows
// nothing about. Without a parent, or under an identity root, world and local values are equal and
// the conversion is skipped. Otherwise the position is converted to the parent's space while the
// angle is set as a world angle.
void RigidBody::WriteTransform(Vec2 p, float degrees) {
  Transform& t = transform();
  Transform* parent = t.parent();
  const float z = t.localPosition().z;
  if (!parent || IsIdentityRoot(*parent)) {
    t.SetLocalPosition({p.x, p.y, z});
    t.SetLocalAngle(degrees);
    return;
  }
  Vec2 local = parent->InverseTransformPoint(p);
  t.SetLocalPosition({local.x, local.y, z});
  t.SetAngle(degrees);
}

void RigidBody::SetPosition(Vec2 world) {
  if (Refuse("position", world.IsFinite())) return;
  WriteTransform(world, rotation());
  if (!body_) return;
  body_->SetTransform(b2::To(world), body_->GetAngle());
  if (type_ == BodyType::Dynamic) body_->SetAwake(true);
  // Taken after the write, which changed the version; otherwise the next SyncBeforeStep would
  // treat this as a fresh move and copy the pose again.
  syncedVersion_ = ChainVersion(nullptr);
}

void RigidBody::SetRotation(float degrees) {
  if (Refuse("rotation", Finite(degrees))) return;
  WriteTransform(position(), degrees);
  if (!body_) return;
  body_->SetTransform(body_->GetPosition(), b2::ToRadians(degrees));
  if (type_ == BodyType::Dynamic) body_->SetAwake(true);
  syncedVersion_ = ChainVersion(nullptr);
}

// Only stores the target; the body moves during the next step. A second call before that replaces
// the first, and the request is dropped if the body is disabled when the step begins.
void RigidBody::MovePosition(Vec2 world) {
  if (Refuse("move target", world.IsFinite())) return;
  movePending_ = true;
  moveTarget_ = world;
}

void RigidBody::MoveRotation(float degrees) {
  if (Refuse("move angle", Finite(degrees))) return;
  rotatePending_ = true;
  rotateTarget_ = degrees;
}

// Like the other force and impulse methods, this does nothing without an enabled body: the force
// is not kept for later. When applied, it also wakes the body.
void RigidBody::AddForce(Vec2 force) {
  if (Refuse("force", force.IsFinite()) || !body_ || !body_->IsEnabled()) return;
  body_->ApplyForceToCenter(b2::To(force), true);
}

void RigidBody::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
  if (Refuse("force", force.IsFinite() && worldPoint.IsFinite()) || !body_ || !body_->IsEnabled()) return;
  body_->ApplyForce(b2::To(force), b2::To(worldPoint), true);
}

void RigidBody::AddImpulse(Vec2 impulse) {
  if (Refuse("impulse", impulse.IsFinite()) || !body_ || !body_->IsEnabled()) return;
  body_->ApplyLinearImpulseToCenter(b2::To(impulse), true);
}

void RigidBody::AddImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
  if (Refuse("impulse", impulse.IsFinite() && worldPoint.IsFinite()) || !body_ || !body_->IsEnabled()) return;
  body_->ApplyLinearImpulse(b2::To(impulse), b2::To(worldPoint), true);
}

void RigidBody::AddTorque(float torque) {
  if (Refuse("torque", Finite(torque)) || !body_ || !body_->IsEnabled()) return;
  body_->ApplyTorque(torque, true);
}

void RigidBody::AddAngularImpulse(float impulse) {
  if (Refuse("angular impulse", Finite(impulse)) || !body_ || !body_->IsEnabled()) return;
  body_->ApplyAngularImpulse(impulse, true);
}

bool RigidBody::IsAwake() const { return body_ && body_->IsAwake(); }
void RigidBody::WakeUp() {
  if (body_) body_->SetAwake(true);
}
void RigidBody::Sleep() {
  if (body_) body_->SetAwake(false);
}

// Lists the colliders touching this body according to Box2D's current contact list, leaving out
// sensors and disabled contacts. The order of that list is not meaningful, so the result is sorted
// by creation number.
std::size_t RigidBody::GetContacts(std::vector<Collider*>& out) const {
  out.clear();
  if (!body_) return 0;
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
    b2Contact* c = e->contact;
    if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
    b2Fixture* other = c->GetFixtureA()->GetBody() == body_ ? c->GetFixtureB() : c->GetFixtureA();
    auto* col = reinterpret_cast<Collider*>(other->GetUserData().pointer);
    // A collider can own several fixtures, as a concave polygon does, and each may have its own
    // contact; it is listed once.
    if (col && std::find(out.begin(), out.end(), col) == out.end()) out.push_back(col);
  }
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
  return out.size();
}

// Brings the body up to date with the scene before the solver runs. The order matters: a moved
// transform is applied first, then the colliders are refreshed, then a pending move is measured
// from the resulting pose, and the start state is recorded last. dt has to be greater than zero
// when a move is pending.
void RigidBody::SyncBeforeStep(float dt) {
  int depth = 0;
  const std::uint32_t version = ChainVersion(&depth);
  if (depth != depth_) {
    depth_ = depth;
    world_->MarkOrderDirty();
  }
  if (version != syncedVersion_) {
    // Game code moved the object (or an ancestor): the body jumps there.
    Vec3 p = transform().position();
    float angle = transform().angle();
    if (p.IsFinite() && std::isfinite(angle)) {
      body_->SetTransform({p.x, p.y}, b2::ToRadians(angle));
      if (type_ == BodyType::Dynamic) body_->SetAwake(true);
    } else {
      LogOnce("physics-pose-" + object().Path(), LogLevel::Error,
              fmt::format("RigidBody on {}: the object's pose is not finite; the body stays", object().Path()));
    }
    // Updated even when the pose was refused, so the same bad pose is not processed again until a
    // transform in the chain changes.
    syncedVersion_ = version;
    if (Vec3 s = transform().lossyScale(); !(s == builtScale_)) {
      builtScale_ = s;
      // A rebuild takes the collider out of colliders_ and puts it back: walk a copy.
      std::vector<Collider*>& colliders = syncScratch_;
      colliders.assign(colliders_.begin(), colliders_.end());
      for (Collider* c : colliders) c->Rebuild();
    }
  }
  // Colliders on the body's own object cannot move relative to it, so only those on other objects
  // are checked. They are gathered first because syncing may rebuild a collider and so change
  // colliders_ during the walk.
  std::vector<Collider*>& moved = syncScratch_;
  moved.clear();
  for (Collider* c : colliders_) {
    c->RefreshLayer();
    if (&c->object() != &object()) moved.push_back(c);
  }
  for (Collider* c : moved) c->SyncRelativePose();

  if (!body_->IsEnabled()) {
    // A move requested while disabled is discarded, not saved until the body returns.
    movePending_ = rotatePending_ = false;
    RecordStepStart();
    return;
  }
  if (type_ == BodyType::Dynamic && (HasFlag(constraints_, RigidBodyConstraints::FreezePositionX) ||
                                     HasFlag(constraints_, RigidBodyConstraints::FreezePositionY))) {
    b2Vec2 v = body_->GetLinearVelocity();
    if (HasFlag(constraints_, RigidBodyConstraints::FreezePositionX)) v.x = 0;
    if (HasFlag(constraints_, RigidBodyConstraints::FreezePositionY)) v.y = 0;
    body_->SetLinearVelocity(v);
  }
  if (movePending_ || rotatePending_) {
    // The move becomes the velocity that reaches the target in this step, so that the body pushes
    // what lies in its way; WriteBack puts it exactly on the target afterwards.
    velocityBeforeMove_ = b2::From(body_->GetLinearVelocity());
    angularVelocityBeforeMove_ = body_->GetAngularVelocity();
    b2Vec2 target = movePending_ ? b2::To(moveTarget_) : body_->GetPosition();
    float targetAngle = rotatePending_ ? b2::ToRadians(rotateTarget_) : body_->GetAngle();
    b2Transform to(target, b2Rot(targetAngle));
    // Box2D's linear velocity is that of the centre of mass, not of the origin. With the centre at
    // (1, 0), turning from 0 to 90 degrees in place takes it to (0, 1); over 0.02 s that needs a
    // velocity of (-50, 50), though the origin stays put.
    b2Vec2 centerNow = body_->GetWorldCenter(), centerThen = b2Mul(to, body_->GetLocalCenter());
    body_->SetLinearVelocity((1.f / dt) * (centerThen - centerNow));
    // The difference is not wrapped to the shorter way round: from 350 to 10 degrees the body
    // turns back by 340.
    body_->SetAngularVelocity((targetAngle - body_->GetAngle()) / dt);
    body_->SetAwake(true);
  }
  RecordStepStart();
}

void RigidBody::RecordStepStart() {
  stepStartVelocity_ = b2::From(body_->GetLinearVelocity());
  stepStartPosition_ = b2::From(body_->GetPosition());
  stepStartAngle_ = body_->GetAngle();
}

void RigidBody::WriteBack() {
  if (!body_->IsEnabled()) return;
  if (movePending_ || rotatePending_) {
    Vec2 p = movePending_ ? moveTarget_ : b2::From(body_->GetPosition());
    float degrees = rotatePending_ ? rotateTarget_ : b2::ToDegrees(body_->GetAngle());
    body_->SetTransform(b2::To(p), b2::ToRadians(degrees));
    // The velocity used for the move belonged to this step alone. Restoring the earlier one keeps
    // the body from coasting on: a move of 1 unit in 0.02 s would otherwise leave it at 50 units
    // per second.
    body_->SetLinearVelocity(b2::To(velocityBeforeMove_));
    body_->SetAngularVelocity(angularVelocityBeforeMove_);
    movePending_ = rotatePending_ = false;
    WriteTransform(p, degrees);  // the exact target, not its round trip through radians
    syncedVersion_ = ChainVersion(nullptr);
    return;
  }
  if (type_ == BodyType::Dynamic && (HasFlag(constraints_, RigidBodyConstraints::FreezePositionX) ||
                                     HasFlag(constraints_, RigidBodyConstraints::FreezePositionY))) {
    b2Vec2 p = body_->GetPosition(), v = body_->GetLinearVelocity();
    // Contacts and joints can still push along a frozen axis during the step, so the coordinate is
    // put back to its start value and the speed gained there is cleared.
    if (HasFlag(constraints_, RigidBodyConstraints::FreezePositionX)) p.x = stepStartPosition_.x, v.x = 0;
    if (HasFlag(constraints_, RigidBodyConstraints::FreezePositionY)) p.y = stepStartPosition_.y, v.y = 0;
    body_->SetTransform(p, body_->GetAngle());
    body_->SetLinearVelocity(v);
  }
  Vec2 p = b2::From(body_->GetPosition());
  float angle = body_->GetAngle();
  // Exact comparison is intended: an untouched body keeps identical floats, and skipping the write
  // leaves the version unchanged, so resting objects cost no transform update.
  if (p == stepStartPosition_ && angle == stepStartAngle_) {
    // Asleep or at rest. When an ancestor body was just written, this transform moved with it:
    // a dynamic body keeps its own world pose, a kinematic or static one rides along (its body
    // follows before the next step, like anything game code moves).
    if (type_ != BodyType::Dynamic || ChainVersion(nullptr) == syncedVersion_) return;
  }
  // Ancestors have to be written before this body, because the local position is computed from the
  // parent's current pose.
  WriteTransform(p, b2::ToDegrees(angle));
  syncedVersion_ = ChainVersion(nullptr);
}

}  // namespace hurtle
