/*
 * Runs each kick as one routine: the start delay, a circle query, a pass over the colliders found,
 * then a rest that ends with the count, OnKick and the sound. _canKick is false during the rest,
 * and _kickDone stays true once the kick limit is reached; Kick refuses in both cases.
 */
#include "Scripts/Items/Kicker.h"

#include "Scripts/GameManager.h"
#include "Scripts/Items/ItemMath.h"
#include "Scripts/Items/ItemSound.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

void Kicker::OnCreate() {
  _gameManager = GameManager::instance;
  _rigidbody = GetComponent<RigidBody>();
}

void Kicker::Kick() {
  if (_kickDone || !_canKick) return;
  // The centre is taken before the start delay, so a kicker that moves meanwhile still kicks
  // around the point where it was triggered.
  StartRoutine(MakeKickAtPosition(transform().position()));
}

void Kicker::Reset() {
  _kickDone = false;
  _currentKicksAmount = 0;
}

Vec2 Kicker::RandomUnitVector() const {
  // A draw of 30 degrees gives about (0.5, 0.87), which is up leaning towards +x.
  return ItemMath::UpTurnedClockwise(Random::Range(_minRandomizeAngle, _maxRandomizeAngle));
}

Vec2 Kicker::RandomUnitVector(const Transform& kicker) const {
  // Rotated turns counter-clockwise, so the draw is negated to make positive angles clockwise, as
  // in the world variant.
  return kicker.up().Rotated(-Random::Range(_minRandomizeAngle, _maxRandomizeAngle));
}

Vec2 Kicker::RandomUnitVector(Vec3 direction) const {
  // A target exactly at the centre has no direction: the vector stays zero through the turn, and
  // the body gets no push.
  return ItemMath::Normalize(direction).xy().Rotated(Random::Range(_minRandomizeAngle, _maxRandomizeAngle));
}

Vec2 Kicker::KickDirection(Vec3 center, const SceneObject& target) const {
  switch (_kickType) {
    case KickTypes::WorldCoordinates: return RandomUnitVector();
    case KickTypes::KickerCoordinates: return RandomUnitVector(transform());
    case KickTypes::CollisionCoordinates: return RandomUnitVector(target.transform().position() - center);
  }
  return {};
}

Routine Kicker::MakeKickAtPosition(Vec3 center) {
  co_await WaitSeconds{_startDelay};
  if (PhysicsWorld* world = PhysicsWorld::Find(scene())) world->OverlapCircle(center.xy(), _findRadius, _hits);
  _hurtParts.Clear();
  const RigidBody* own = _rigidbody.get();
  const bool hurts = ItemMath::HurtsParts(_minDamage, _maxDamage);
  for (Collider* h : _hits) {
    SceneObject& target = h->object();
    if (RigidBody* body = h->attachedRigidBody(); body && body != own) {
      // Wiping the old motion lets the kick alone decide the speed. It also keeps impulses from
      // adding up when a body is found through several of its colliders.
      body->SetVelocity({0, 0});
      // Counting the mass gives light and heavy bodies the same speed: with a force of 14.5, a
      // mass of 4 gets an impulse of 58 and leaves at 14.5. Without it, that body gets 14.5 and
      // leaves at about 3.6.
      float force = _kickForce * (_countObjectMass ? body->mass() : 1.f);
      // Normalised here because dropping z in the collision variant can leave a vector shorter
      // than 1.
      body->AddImpulse(ItemMath::Normalize(KickDirection(center, target)) * force);
      _kickDone = true;
    }
    // Damage needs no rigid body and does not set _kickDone, so a pass that only hurts parts
    // brings no rest and is not counted.
    if (auto* part = target.GetComponent<PartStatistic>(); part && hurts) _hurtParts.HurtOnce(*part, _minDamage, _maxDamage);
  }
  // These are plain pointers, so they are dropped before the rest, during which the colliders may
  // be destroyed.
  _hits.clear();
  if (!_kickDone) co_return;  // nothing thrown: ready again at once
  _canKick = false;
  co_await WaitSeconds{_pauseBeforeCanNextKick};
  _canKick = true;
  _currentKicksAmount += 1;
  OnKick.Invoke();
  ItemSound::Play(_gameManager, _kickSoundName);
  // At the limit _kickDone stays set and blocks Kick until Reset. With a limit of 2, the first
  // kick brings the count to 1 and re-arms; the second brings it to 2 and does not.
  if (!(_maxKicksAmount > 0 && _currentKicksAmount >= _maxKicksAmount)) _kickDone = false;
}

void Kicker::Register(TypeRegistry& r) {
  r.RegisterEnum<KickTypes>("KickTypes", {{"WorldCoordinates", KickTypes::WorldCoordinates},
                                          {"KickerCoordinates", KickTypes::KickerCoordinates},
                                          {"CollisionCoordinates", KickTypes::CollisionCoordinates}});
  r.Register<Kicker>("Kicker")
      .Field("_startDelay", &Kicker::_startDelay)
      .Field("_findRadius", &Kicker::_findRadius)
      .Field("_kickForce", &Kicker::_kickForce)
      .Field("_countObjectMass", &Kicker::_countObjectMass)
      .Field("_kickType", &Kicker::_kickType)
      .Field("_minRandomizeAngle", &Kicker::_minRandomizeAngle)
      .Field("_maxRandomizeAngle", &Kicker::_maxRandomizeAngle)
      .Field("_minDamage", &Kicker::_minDamage)
      .Field("_maxDamage", &Kicker::_maxDamage)
      .Field("_maxKicksAmount", &Kicker::_maxKicksAmount)
      .Field("_pauseBeforeCanNextKick", &Kicker::_pauseBeforeCanNextKick)
      .Field("_kickSoundName", &Kicker::_kickSoundName)
      .Field("OnKick", &Kicker::OnKick)
      .Operation("Kick", &Kicker::Kick)
      .Operation("Reset", &Kicker::Reset);
}
