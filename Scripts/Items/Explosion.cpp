#include "Scripts/Items/Explosion.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Scripts/GameManager.h"
#include "Scripts/Items/ItemMath.h"
#include "Scripts/Items/ItemSound.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "platform/anim/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/CameraShake.h"

using namespace hurtle;

namespace {
// cos 45° and sin 45°: the turn about the vertical axis that flattens sideways pushes.
constexpr float kCos45 = 0.70710678f;
constexpr float kSin45 = 0.70710678f;
}  // namespace

void Explosion::OnCreate() {
  _gameManager = GameManager::instance;
  _rigidbody = GetComponent<RigidBody>();
  _collider = GetComponent<Collider>();
}

void Explosion::OnEnable() {
  SetBombObjectActive(true);
  _bombExploded = false;
}

Animator* Explosion::ExplosionAnimator() const { return _explosionAnimator.get(); }

void Explosion::SetBombObjectActive(bool active) {
  if (SceneObject* bomb = _bombObject.get()) bomb->SetActive(active);
}

void Explosion::ExplodeSelf() {
  ItemSound::Play(_gameManager, _explosionSoundName);
  if (Animator* a = _explosionAnimator.get()) a->SetBool("Explode", true);
  OnExploded.Invoke();
  Shake();
  const Vec3 center = transform().position();
  if (SceneObject* effect = _explosionObject.get()) effect->transform().SetPosition(center);
  MakeExplosionAtPosition(center);
  SetBombObjectActive(false);
}

void Explosion::ExplodeTemplate(Ref<SceneObject> explosionTemplate) {
  SceneObject* at = explosionTemplate.get();
  if (!at) return;
  ItemSound::Play(_gameManager, _explosionSoundName);
  if (Animator* a = at->GetComponentInChildren<Animator>(false)) a->SetBool("Explode", true);
  OnExploded.Invoke();
  Shake();
  MakeExplosionAtPosition(at->transform().position());
}

void Explosion::Shake() {
  // A blast shakes the picture by its impulse: a level bomb (16) nearly to the full, a rain's
  // small bombs less.
  CameraShake::KickMain(scene(), std::clamp(_explosionForce / 20.f, 0.2f, 0.9f));
}

Routine Explosion::ExplodeAfterTime(Ref<Explosion> explosion, float pauseTime) {
  co_await WaitSeconds{pauseTime};
  // A bomb that its animation hid meanwhile stays quiet: an invisible bomb must not throw anyone.
  if (Explosion* e = explosion.get(); e && e->object().activeInHierarchy()) e->ExplodeSelf();
}

Vec2 Explosion::RandomUnitVector() const {
  return ItemMath::UpTurnedClockwise(Random::Range(_minRandomizeAngle, _maxRandomizeAngle));
}

Vec2 Explosion::DirectionTo(Vec3 center, const SceneObject& target) const {
  Vec3 d;
  if (_randomizeExplodeDirectionForce) {
    Vec2 r = RandomUnitVector();
    d = {r.x, r.y, 0};
  } else {
    d = ItemMath::Normalize(target.transform().position() - center);
  }
  // Directions flatter than 30° above the horizon turn 45° about the vertical axis, out of the
  // plane: they keep their upward part and lose some of their sideways push.
  if (d.y < 0.5f) d = {d.x * kCos45, d.y, -d.x * kSin45};
  return ItemMath::Normalize(d).xy();
}

void Explosion::MakeExplosionAtPosition(Vec3 center) {
  PhysicsWorld* world = PhysicsWorld::Find(scene());
  if (!world) return;
  // Taken out of the member for the loop: a reaction inside it may set this explosion off again.
  std::vector<Collider*> hits;
  hits.swap(_hits);
  world->OverlapCircle(center.xy(), _explosionRadius, hits, _applyExplosionMask.bits);
  _hurtParts.Clear();
  _chained.clear();
  const RigidBody* own = _rigidbody.get();
  const bool hurts = ItemMath::HurtsParts(_minDamage, _maxDamage);
  for (Collider* h : hits) {
    SceneObject& target = h->object();
    if (RigidBody* body = h->attachedRigidBody(); body && body != own) {
      body->SetVelocity({0, 0});
      float force = _explosionForce * (_countObjectMass ? body->mass() : 1.f);
      body->AddImpulse(DirectionTo(center, target) * force);
      if (auto* part = target.GetComponent<PartStatistic>(); part && hurts) _hurtParts.HurtOnce(*part, _minDamage, _maxDamage);
    }
    if (_explodeOtherExplosive && &target != &object()) ExplodeExplosive(*h);
  }
  hits.clear();
  _hits.swap(hits);
}

void Explosion::ExplodeExplosive(Collider& hit) {
  Explosion* other = hit.object().GetComponent<Explosion>();
  if (!other) return;
  if (!_explodeThisType && typeid(*other) == typeid(*this)) return;
  // A bomb with a solid collider and a trigger area is one explosive: it is set off once per blast.
  if (std::find(_chained.begin(), _chained.end(), other) != _chained.end()) return;
  _chained.push_back(other);
  // Run by the game manager, so the countdown survives this explosion's object being hidden.
  Component* runner = _gameManager.get();
  if (!runner) runner = this;
  runner->StartRoutine(ExplodeAfterTime(other, _pauseBeforeExplodeOthersExplosive));
}

void Explosion::Register(TypeRegistry& r) {
  r.Register<Explosion>("Explosion")
      .Field("_explosionAnimator", &Explosion::_explosionAnimator)
      .Field("_bombObject", &Explosion::_bombObject)
      .Field("_explosionObject", &Explosion::_explosionObject)
      .Field("_explosionSoundName", &Explosion::_explosionSoundName)
      .Field("_explosionRadius", &Explosion::_explosionRadius)
      .Field("_explosionForce", &Explosion::_explosionForce)
      .Field("_countObjectMass", &Explosion::_countObjectMass)
      .Field("_minDamage", &Explosion::_minDamage)
      .Field("_maxDamage", &Explosion::_maxDamage)
      .Field("_randomizeExplodeDirectionForce", &Explosion::_randomizeExplodeDirectionForce)
      .Field("_minRandomizeAngle", &Explosion::_minRandomizeAngle)
      .Field("_maxRandomizeAngle", &Explosion::_maxRandomizeAngle)
      .Field("_explodeOtherExplosive", &Explosion::_explodeOtherExplosive)
      .Field("_explodeThisType", &Explosion::_explodeThisType)
      .Field("_pauseBeforeExplodeOthersExplosive", &Explosion::_pauseBeforeExplodeOthersExplosive)
      .Field("_applyExplosionMask", &Explosion::_applyExplosionMask)
      .Operation("ExplodeSelf", &Explosion::ExplodeSelf)
      .Operation("ExplodeTemplate", &Explosion::ExplodeTemplate)
      .Operation("SetBombObjectActive", &Explosion::SetBombObjectActive);
}
