#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContact.h"
#include "platform/physics/internal/B2Convert.h"

namespace hurtle {

namespace {

Collider* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// One side's view of a buffered contact change.
struct Side {
  Ref<Collider> collider;
  Ref<SceneObject> object;      // the collider's object
  Ref<SceneObject> bodyObject;  // the body's object, when it is another one (told as well)
  std::string tag;              // kept: the side may be gone when the report is delivered
  Vec2 velocity;                // at the start of the step
};

struct ContactEvent {
  enum class Kind : std::uint8_t { CollisionBegin, CollisionEnd, TriggerEnter, TriggerLeave };
  Kind kind = Kind::CollisionBegin;
  Side side[2];
  int pointCount = 0;
  Vec2 points[2];
  float separations[2] = {0, 0};
  Vec2 normal;  // from side 0 towards side 1
};

std::uint64_t PairKey(const Collider& a, const Collider& b) {
  std::uint64_t x = a.serial(), y = b.serial();
  return x < y ? (x << 32) | y : (y << 32) | x;
}

void Fill(Side& s, Collider& c) {
  s.collider = &c;
  s.object = &c.object();
  RigidBody* body = c.attachedRigidBody();
  s.bodyObject = body && &body->object() != &c.object() ? &body->object() : nullptr;
  s.tag = c.object().tag();
  s.velocity = body ? body->stepStartVelocity() : Vec2{};
}

bool SortBySerial(Collider* a, Collider* b) { return a->serial() < b->serial(); }

}  // namespace

struct PhysicsWorld::State final : b2ContactListener, b2ContactFilter, b2DestructionListener {
  explicit State(const PhysicsSettings& s) : world(b2::To(s.gravity)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    ground = world.CreateBody(&def);
    SetMasks(s);
  }
  ~State() override {
    world.SetContactListener(nullptr);
    world.SetDestructionListener(nullptr);
  }

  void SetMasks(const PhysicsSettings& s) {
    for (int i = 0; i < Layers::kCount; ++i) masks[i] = s.CollisionMask(i);
  }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    // The filter's category carries the object's layer (see Collider::CreateFixtures).
    unsigned la = a->GetFilterData().categoryBits & 31u, lb = b->GetFilterData().categoryBits & 31u;
    return (masks[la] >> lb) & 1u;
  }

  void BeginContact(b2Contact* contact) override {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    // A collider is several fixtures (convex pieces, chain edges): report the pair once.
    if (++touching[PairKey(*a, *b)] != 1) return;
    ContactEvent& e = events.emplace_back();
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    e.kind = trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionBegin;
    Fill(e.side[0], *a);
    Fill(e.side[1], *b);
    if (!trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.pointCount = contact->GetManifold()->pointCount;
      e.normal = b2::From(wm.normal);
      for (int i = 0; i < e.pointCount; ++i) {
        e.points[i] = b2::From(wm.points[i]);
        e.separations[i] = wm.separations[i];
      }
    }
  }

  void EndContact(b2Contact* contact) override {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = touching.find(PairKey(*a, *b));
    if (it == touching.end() || --it->second > 0) return;
    touching.erase(it);
    ContactEvent& e = events.emplace_back();
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    e.kind = trigger ? ContactEvent::Kind::TriggerLeave : ContactEvent::Kind::CollisionEnd;
    Fill(e.side[0], *a);
    Fill(e.side[1], *b);
    e.side[0].velocity = e.side[1].velocity = {};
  }

  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) j->ForgetNative();
  }
  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider* c = ColliderOf(fixture)) c->ForgetFixture(fixture);
  }

  b2World world;
  b2Body* ground = nullptr;
  unsigned masks[Layers::kCount] = {};
  std::unordered_map<std::uint64_t, int> touching;
  std::vector<ContactEvent> events, delivering;
  std::vector<Ref<Joint>> broken;
  std::vector<Collider*> staticScratch;
  std::vector<b2Body*> restStack;
  std::vector<std::pair<int, std::size_t>> orderKeys;  // WriteBack: (depth, index in bodies_)
  float stepLength = 0.02f;
};

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (PhysicsWorld* w = Find(scene)) return *w;
  auto w = std::make_unique<PhysicsWorld>(scene, PhysicsSettings::Project());
  PhysicsWorld& ref = *w;
  scene.AddService(std::move(w));
  return ref;
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) { return scene.GetService<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsSettings& settings)
    : scene_(scene), settings_(settings), state_(std::make_unique<State>(settings)) {
  state_->stepLength = scene.time().fixedDeltaTime() > 0 ? scene.time().fixedDeltaTime() : 0.02f;
}

PhysicsWorld::~PhysicsWorld() {
  // The scene destroys its objects before its services, so nothing should be left here; if
  // something is, it must not reach into a dead world later.
  if (!bodies_.empty() || !staticColliders_.empty() || !joints_.empty())
    Log::Error("physics: world destroyed with {} bodies, {} static colliders and {} joints still in it",
               bodies_.size(), staticColliders_.size(), joints_.size());
}

b2World& PhysicsWorld::native() { return state_->world; }
b2Body& PhysicsWorld::ground() { return *state_->ground; }
float PhysicsWorld::stepLength() const { return state_->stepLength; }

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!gravity.IsFinite()) {
    Log::Error("physics: gravity is not finite; ignored");
    return;
  }
  settings_.gravity = gravity;
  state_->world.SetGravity(b2::To(gravity));
  for (b2Body* b = state_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
  settings_.velocityIterations = std::clamp(velocityIterations, 1, 100);
  settings_.positionIterations = std::clamp(positionIterations, 1, 100);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  settings_.SetLayersCollide(a, b, collide);
  state_->SetMasks(settings_);
  for (b2Body* body = state_->world.GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::Add(RigidBody& body) {
  bodies_.push_back(&body);
  orderDirty_ = true;
}
void PhysicsWorld::Remove(RigidBody& body) {
  std::erase(bodies_, &body);
  orderDirty_ = true;
}
void PhysicsWorld::Add(Collider& c) { staticColliders_.push_back(&c); }
void PhysicsWorld::Remove(Collider& c) { std::erase(staticColliders_, &c); }
void PhysicsWorld::Add(Joint& j) { joints_.push_back(&j); }
void PhysicsWorld::Remove(Joint& j) { std::erase(joints_, &j); }

void PhysicsWorld::OnPhysicsStep(Scene&, float dt) { Step(dt); }

void PhysicsWorld::Step(float dt) {
  if (stepping_) {
    Log::Error("physics: a step was asked for from inside a step; ignored");
    return;
  }
  if (!(dt > 0.f) || !std::isfinite(dt)) return;
  stepping_ = true;
  state_->stepLength = dt;
  SyncBeforeStep(dt);
  state_->world.Step(dt, settings_.velocityIterations, settings_.positionIterations);
  WriteBack();
  CheckJointBreaks(dt);
  RestOutOfBounds();
  Deliver();
  stepping_ = false;
}

void PhysicsWorld::RestOutOfBounds() {
  if (!restBounds_) return;
  auto& stack = state_->restStack;
  for (RigidBody* rb : bodies_) {
    b2Body* body = rb->native();
    if (!body || body->GetType() != b2_dynamicBody || !body->IsAwake() || restBounds_->Contains(rb->position())) continue;
    // The whole jointed group rests with it: a part left awake would hang from the still ones, and
    // the joints would wake them again at the next step.
    stack.assign(1, body);
    while (!stack.empty()) {
      b2Body* b = stack.back();
      stack.pop_back();
      if (!b->IsAwake()) continue;
      b->SetAwake(false);
      for (b2JointEdge* e = b->GetJointList(); e; e = e->next)
        if (e->other->GetType() == b2_dynamicBody && e->other->IsAwake()) stack.push_back(e->other);
    }
  }
}

void PhysicsWorld::SyncBeforeStep(float dt) {
  // Index loops: a sync may create a body (a collider moving onto a new one).
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncBeforeStep(dt);
  // A static collider's sync may rebuild it, which takes it out of the list and puts it back.
  auto& scratch = state_->staticScratch;
  scratch = staticColliders_;
  for (Collider* c : scratch) c->SyncStaticPose();
}

void PhysicsWorld::WriteBack() {
  if (orderDirty_) {
    // Parents before children: a child's world pose is written relative to its parent's new one.
    // Bodies of one depth keep their order in bodies_: sorted on (depth, position), which needs no
    // buffer (std::stable_sort would allocate one on every change).
    auto& keys = state_->orderKeys;
    keys.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) keys.push_back({bodies_[i]->depth(), i});
    std::sort(keys.begin(), keys.end());
    writeOrder_.clear();
    for (const auto& k : keys) writeOrder_.push_back(bodies_[k.second]);
    orderDirty_ = false;
  }
  for (RigidBody* b : writeOrder_) b->WriteBack();
}

void PhysicsWorld::CheckJointBreaks(float dt) {
  const float invDt = 1.f / dt;
  for (Joint* j : joints_)
    // A joint whose object waits for its destruction is out of play: its last impulses are stale.
    if (!j->object().destroyQueued() && j->OverLimit(invDt)) state_->broken.push_back(j);
}

namespace {

// Calls `react` on every enabled component of `target` (if it is still in play). Index loop:
// a reaction may add components.
template <class Fn>
void Tell(SceneObject* target, Fn&& react) {
  if (!target || target->destroyQueued() || !target->activeInHierarchy()) return;
  for (std::size_t i = 0; i < target->componentCount(); ++i) {
    Component* c = target->component(i);
    if (c->isActiveAndEnabled()) react(*c);
  }
}

// The fields a collision report and a trigger report share, from `own`'s point of view.
template <class Report>
void Describe(Report& r, const Side& own, const Side& other) {
  // What waits for its destruction reads as gone already: it left the world when it was queued.
  auto inPlay = [](auto* c) { return c && !c->object().destroyQueued() ? c : nullptr; };
  r.collider = own.collider.get();
  r.otherCollider = inPlay(other.collider.get());
  r.otherBody = r.otherCollider ? r.otherCollider->attachedRigidBody() : nullptr;
  SceneObject* otherObject = other.object.get();
  r.otherObject = otherObject && !otherObject->destroyQueued() ? otherObject : nullptr;
  r.tag = other.tag;
}

void DeliverContact(const ContactEvent& e) {
  using Kind = ContactEvent::Kind;
  for (int me = 0; me < 2; ++me) {
    const Side& own = e.side[me];
    const Side& other = e.side[1 - me];
    SceneObject* targets[2] = {own.object.get(), own.bodyObject.get()};
    if (e.kind == Kind::TriggerEnter || e.kind == Kind::TriggerLeave) {
      TriggerContact t;
      Describe(t, own, other);
      for (SceneObject* target : targets)
        Tell(target, [&](Component& c) {
          if (e.kind == Kind::TriggerEnter) c.OnTriggerEnter(t);
          else c.OnTriggerLeave(t);
        });
      continue;
    }
    Collision col;
    Describe(col, own, other);
    col.relativeVelocity = other.velocity - own.velocity;
    col.contactCount = e.pointCount;
    const Vec2 normal = me == 0 ? -e.normal : e.normal;  // towards the receiving side
    for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], normal, e.separations[i]};
    for (SceneObject* target : targets)
      Tell(target, [&](Component& c) {
        if (e.kind == Kind::CollisionBegin) c.OnCollisionBegin(col);
        else c.OnCollisionEnd(col);
      });
  }
}

}  // namespace

void PhysicsWorld::Deliver() {
  // Reactions may change contacts (destroying, disabling, moving): those reports are buffered
  // into the emptied list and go out after the next step.
  auto& delivering = state_->delivering;
  delivering.clear();
  delivering.swap(state_->events);
  for (const ContactEvent& e : delivering) DeliverContact(e);
  delivering.clear();

  std::vector<Ref<Joint>> broken = std::move(state_->broken);
  state_->broken.clear();
  for (auto& ref : broken) {
    Joint* j = ref.get();
    if (!j || !j->native()) continue;  // destroyed by an earlier reaction
    Tell(&j->object(), [&](Component& c) { c.OnJointBreak(*j); });
    j->Break();
  }
}

// ---- Queries ----

namespace {

bool Wanted(const b2Fixture* f, std::uint32_t mask, bool triggers) {
  const Collider* c = ColliderOf(f);
  return c && (triggers || !f->IsSensor()) && ((mask >> (c->layer() & 31)) & 1u);
}

}  // namespace

std::size_t PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out, std::uint32_t mask) const {
  out.clear();
  if (!center.IsFinite() || !std::isfinite(radius) || radius < 0.f) return 0;
  struct Query final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    std::uint32_t mask;
    bool triggers;
    std::vector<Collider*>* out;
    bool ReportFixture(b2Fixture* f) override {
      if (!Wanted(f, mask, triggers)) return true;
      const b2Shape* shape = f->GetShape();
      for (int32 i = 0; i < shape->GetChildCount(); ++i) {
        if (b2TestOverlap(&circle, 0, shape, i, at, f->GetBody()->GetTransform())) {
          out->push_back(ColliderOf(f));
          break;
        }
      }
      return true;
    }
  } q;
  q.circle.m_radius = radius;
  q.at.Set(b2::To(center), 0.f);
  q.mask = mask;
  q.triggers = settings_.queriesHitTriggers;
  q.out = &out;
  b2AABB box;
  box.lowerBound = b2::To(center - Vec2{radius, radius});
  box.upperBound = b2::To(center + Vec2{radius, radius});
  state_->world.QueryAABB(&q, box);
  std::sort(out.begin(), out.end(), SortBySerial);
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out.size();
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::uint32_t mask) const {
  std::vector<Collider*> out;
  OverlapCircle(center, radius, out, mask);
  return out;
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t mask) const {
  if (!point.IsFinite()) return nullptr;
  struct Query final : b2QueryCallback {
    b2Vec2 p;
    std::uint32_t mask;
    bool triggers;
    Collider* best = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (Wanted(f, mask, triggers) && f->TestPoint(p)) {
        Collider* c = ColliderOf(f);
        if (!best || c->serial() < best->serial()) best = c;
      }
      return true;
    }
  } q;
  q.p = b2::To(point);
  q.mask = mask;
  q.triggers = settings_.queriesHitTriggers;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = q.p + b2Vec2(b2_linearSlop, b2_linearSlop);
  state_->world.QueryAABB(&q, box);
  return q.best;
}

RaycastHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask) const {
  if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(distance)) return {};
  if (Collider* inside = OverlapPoint(origin, mask)) return {inside, origin, {}, 0.f};
  const float len = direction.Length();
  if (len < 1e-6f || !(distance > 0.f)) return {};
  const float reach = std::min(distance, 1e6f);
  struct Query final : b2RayCastCallback {
    std::uint32_t mask;
    bool triggers;
    RaycastHit hit;
    float fraction = 2.f;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float frac) override {
      if (!Wanted(f, mask, triggers)) return -1.f;
      Collider* c = ColliderOf(f);
      if (frac < fraction || (frac == fraction && c->serial() < hit.collider->serial())) {
        fraction = frac;
        hit.collider = c;
        hit.point = b2::From(point);
        hit.normal = b2::From(normal);
      }
      return frac;
    }
  } q;
  q.mask = mask;
  q.triggers = settings_.queriesHitTriggers;
  Vec2 end = origin + direction * (reach / len);
  if (!end.IsFinite() || end == origin) return {};  // Box2D asserts on rays of no length
  state_->world.RayCast(&q, b2::To(origin), b2::To(end));
  if (q.hit.collider) q.hit.distance = q.fraction * reach;
  return q.hit;
}

}  // namespace hurtle
