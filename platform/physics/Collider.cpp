/*
 * Puts a collider's shapes into the Box2D world and keeps them in step with its object. Attach
 * hangs the fixtures on the body of a RigidBody found on the object or above it, or else on a
 * static body the collider owns; Detach undoes either. Subclasses supply only the geometry,
 * through BuildShapes. Shape setters go through ShapeChanged, which rebuilds, while friction,
 * bounciness and layer are patched on the live fixtures. The Sync* methods compare stored
 * transform versions to find out whether anything moved.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/B2Convert.h"
#include "platform/physics/internal/ShapeList.h"

namespace hurtle {

Collider::Collider() = default;
Collider::~Collider() { Detach(); }

int Collider::layer() const { return object().layer(); }
const std::string& Collider::tag() const { return object().tag(); }

void Collider::OnEnable() { Attach(); }
void Collider::OnDisable() { Detach(); }
void Collider::OnDestroy() {
  // Makes Attach refuse from now on, so a later Rebuild cannot bring the shapes back.
  removed_ = true;
  Detach();
}

// Its shapes leave the world at once; Attach refuses them until the object is gone.
void Collider::OnDestroyQueued() { Detach(); }

void Collider::Destroy() {
  Component::Destroy();
  removed_ = true;
  Detach();
}

RigidBody* Collider::FindBody() const { return object().GetComponentInParent<RigidBody>(); }

// Sums the versions of this transform and all its ancestors, so one comparison covers the whole
// chain.
std::uint32_t Collider::ChainVersion() const {
  std::uint32_t sum = 0;
  for (const Transform* t = &transform(); t; t = t->parent()) sum += t->version();
  return sum;
}

// Sums versions from this object up to, but not including, the host body's object. The host's own
// motion is left out because the body carries its fixtures along. `found` is false when there is
// no host or it is no longer an ancestor.
std::uint32_t Collider::RelativeVersion(bool* found) const {
  std::uint32_t sum = 0;
  const SceneObject* stop = host_ ? &host_->object() : nullptr;
  for (const SceneObject* o = &object(); o; o = o->parent()) {
    if (o == stop) {
      *found = true;
      return sum;
    }
    sum += o->transform().version();
  }
  *found = false;
  return sum;
}

void Collider::Attach() {
  if (attached_ || removed_ || !isActiveAndEnabled() || object().destroyQueued()) return;
  world_ = &PhysicsWorld::Of(scene());
  // Given once and kept through later detach and attach cycles.
  if (!serial_) serial_ = world_->NextSerial();
  // Must precede CreateFixtures, which copies it into the filter.
  filterLayer_ = object().layer();
  if (RigidBody* rb = FindBody()) {
    b2Body* body = rb->EnsureBody();
    // Nothing has been marked attached yet, so a later Attach can try again.
    if (!body) return;
    host_ = rb;
    const Transform& bt = rb->transform();
    CreateFixtures(*body, bt.position().xy(), b2::ToRadians(bt.angle()));
    attached_ = true;
    rb->AttachCollider(*this);
    bool found = false;
    // RelativeVersion stops at host_, so this works only after host_ is set.
    syncedVersion_ = RelativeVersion(&found);
    return;
  }
  Vec3 p = transform().position();
  float angle = transform().angle();
  if (!p.IsFinite() || !std::isfinite(angle)) {
    Log::Error("Collider on {}: the object's pose is not finite; it gets no shape", object().Path());
    return;
  }
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = {p.x, p.y};
  def.angle = b2::ToRadians(angle);
  ownBody_ = world_->native().CreateBody(&def);
  CreateFixtures(*ownBody_, p.xy(), def.angle);
  attached_ = true;
  world_->Add(*this);
  syncedVersion_ = ChainVersion();
  // Scale is baked into the shapes and a body transform cannot carry it, so SyncStaticPose
  // compares against this value.
  builtScale_ = transform().lossyScale();
}

void Collider::CreateFixtures(b2Body& target, Vec2 bodyPosition, float bodyRadians) {
  if (!shapes_) shapes_ = std::make_unique<ShapeList>();
  ShapeList& shapes = *shapes_;
  // The body's pose is passed in because fixtures are stored relative to their body.
  shapes.Reset(transform(), offset_, bodyPosition, bodyRadians);
  BuildShapes(shapes);
  b2FixtureDef def;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.isSensor = isTrigger_;
  // The designer's mass replaces Box2D's (RigidBody::ApplyMass); density only spreads it over
  // the solid shapes, so a large trigger area does not shift the centre of mass.
  def.density = isTrigger_ ? 0.f : 1.f;
  // We filter by layer ourselves (32 layers do not fit Box2D's 16 category bits): the filter
  // carries the layer number.
  def.filter.categoryBits = static_cast<uint16>(filterLayer_);
  // Leads from a Box2D fixture back to its collider.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    def.shape = &shapes.shape(i);
    // CreateFixture clones the shape, so the ShapeList can be reused for the next build.
    fixtures_.push_back(target.CreateFixture(&def));
  }
}

void Collider::Detach() {
  if (!attached_) return;
  // Destroying fixtures ends their contacts, which can call the contact listener; by then the
  // collider already reads as detached and fixtures_ is empty.
  attached_ = false;
  // Swapped, not moved: both lists keep their capacity for the next activation.
  std::vector<b2Fixture*>& fixtures = detaching_;
  fixtures.clear();
  fixtures.swap(fixtures_);
  if (host_) {
    RigidBody* rb = host_;
    host_ = nullptr;
    // DetachCollider runs even when the native body is gone, so the RigidBody is told either way.
    if (b2Body* body = rb->native())
      for (b2Fixture* f : fixtures) body->DestroyFixture(f);
    rb->DetachCollider(*this);
  } else if (ownBody_) {
    world_->Remove(*this);
    // Destroying the body destroys its fixtures too, so they need no loop here.
    world_->native().DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
  fixtures.clear();
}

// Attach searches for a RigidBody afresh, so this also moves a collider between its own static
// body and a RigidBody.
void Collider::Rebuild() {
  Detach();
  Attach();
}

// While detached the setters only store their values; the next Attach builds from them.
void Collider::ShapeChanged() {
  if (attached_) Rebuild();
}

// Drops the pointer without destroying the fixture, so that Detach does not destroy it a second
// time.
void Collider::ForgetFixture(b2Fixture* fixture) { std::erase(fixtures_, fixture); }

void Collider::RefreshLayer() {
  int l = object().layer();
  if (l == filterLayer_) return;
  filterLayer_ = l;
  for (b2Fixture* f : fixtures_) {
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = static_cast<uint16>(l);
    // SetFilterData makes Box2D filter the existing contacts again, so a layer change needs no
    // rebuild.
    f->SetFilterData(filter);
  }
}

void Collider::SyncRelativePose() {
  bool found = false;
  std::uint32_t v = RelativeVersion(&found);
  // A changed version means the shapes moved relative to the body; a missing host means they hang
  // on the wrong one.
  if (!found || v != syncedVersion_) Rebuild();
}

void Collider::SyncStaticPose() {
  if (!ownBody_) return;
  RefreshLayer();
  std::uint32_t v = ChainVersion();
  if (v == syncedVersion_) return;
  Vec3 s = transform().lossyScale();
  // A RigidBody that has appeared on the object or above must take over the shapes, and a new
  // scale needs new geometry. Mere movement or rotation is handled below by moving the body.
  if (FindBody() || !(s == builtScale_)) {
    Rebuild();
    return;
  }
  // Stored before the pose check, so a pose that is not finite leaves the body where it was until
  // the chain changes again.
  syncedVersion_ = v;
  Vec3 p = transform().position();
  float angle = transform().angle();
  if (!p.IsFinite() || !std::isfinite(angle)) return;
  ownBody_->SetTransform({p.x, p.y}, b2::ToRadians(angle));
  // Box2D does not wake what rests on a static body that moves away.
  for (b2ContactEdge* e = ownBody_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void Collider::SetTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider::SetFriction(float value) {
  if (!std::isfinite(value) || value < 0.f) {
    Log::Error("Collider on {}: friction {} is not a number >= 0; ignored", object().Path(), value);
    return;
  }
  friction_ = value;
  for (b2Fixture* f : fixtures_) f->SetFriction(value);
  // A contact keeps the friction mixed when it was created, so existing ones must mix it again.
  // All fixtures share one body, so the first one leads to every contact.
  if (!fixtures_.empty())
    for (b2ContactEdge* e = fixtures_[0]->GetBody()->GetContactList(); e; e = e->next) e->contact->ResetFriction();
}

void Collider::SetBounciness(float value) {
  if (!std::isfinite(value)) {
    Log::Error("Collider on {}: bounciness is not finite; ignored", object().Path());
    return;
  }
  // Out-of-range values are clamped rather than refused: 1.5 becomes 1.
  bounciness_ = std::clamp(value, 0.f, 1.f);
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness_);
  if (!fixtures_.empty())
    for (b2ContactEdge* e = fixtures_[0]->GetBody()->GetContactList(); e; e = e->next) e->contact->ResetRestitution();
}

void Collider::SetOffset(Vec2 local) {
  if (!local.IsFinite()) {
    Log::Error("Collider on {}: offset is not finite; ignored", object().Path());
    return;
  }
  offset_ = local;
  ShapeChanged();
}

bool Collider::OverlapPoint(Vec2 world) const {
  if (!world.IsFinite()) return false;
  b2Vec2 p = b2::To(world);
  // A detached collider has no fixtures and so contains no point.
  return std::any_of(fixtures_.begin(), fixtures_.end(), [&](b2Fixture* f) { return f->TestPoint(p); });
}

// Returns the union of the boxes around all shapes, taken from the live fixtures or, when
// detached, from shapes built on the spot.
Bounds Collider::bounds() const {
  Vec2 lo, hi;
  bool any = false;
  auto add = [&](const b2Shape& shape, const b2Transform& xf) {
    for (int32 i = 0; i < shape.GetChildCount(); ++i) {
      b2AABB a;
      shape.ComputeAABB(&a, xf, i);
      Vec2 l = b2::From(a.lowerBound), h = b2::From(a.upperBound);
      // A circle's m_radius is its true radius, so only polygons are trimmed.
      if (shape.GetType() == b2Shape::e_polygon) {
        // Box2D pads polygons by their skin; callers mean the outline.
        l += Vec2{shape.m_radius, shape.m_radius};
        h -= Vec2{shape.m_radius, shape.m_radius};
      }
      // The first box replaces lo and hi, otherwise their initial value would be drawn into the
      // union.
      lo = any ? Vec2{std::min(lo.x, l.x), std::min(lo.y, l.y)} : l;
      hi = any ? Vec2{std::max(hi.x, h.x), std::max(hi.y, h.y)} : h;
      any = true;
    }
  };
  if (!fixtures_.empty()) {
    for (b2Fixture* f : fixtures_) add(*f->GetShape(), f->GetBody()->GetTransform());
  } else {
    // Not in the world now: the shape where its transform would put it.
    ShapeList shapes(transform(), offset_, {0, 0}, 0.f);
    BuildShapes(shapes);
    // The shapes above were built for a body at the origin with no rotation, so they are already
    // in world coordinates.
    b2Transform identity;
    identity.SetIdentity();
    for (std::size_t i = 0; i < shapes.size(); ++i) add(shapes.shape(i), identity);
  }
  // Without any shape the result is an empty box at the object's position.
  if (!any) {
    Vec2 p = transform().position().xy();
    return {p, p};
  }
  return {lo, hi};
}

}  // namespace hurtle
