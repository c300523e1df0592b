/*
 * Fires copies from a pool built once in OnCreate, taking them in ring order instead of creating
 * an object per shot. The fire button's event either starts the shooting or calls
 * ClearObjectsState, which returns the shooter and its copies to their starting state. While
 * active, OnFrame times the shots, ShootObject picks the slot and Fire launches the copy. The
 * three pool arrays run in parallel: the same index means the same copy in each.
 */
#include "Scripts/Items/ObjectShooter.h"

#include <algorithm>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/GameManager.h"
#include "Scripts/Interfaces/IShootable.h"
#include "Scripts/Items/ItemFieldChecks.h"
#include "Scripts/Items/ItemMath.h"
#include "Scripts/Items/ItemSound.h"
#include "Scripts/Items/ProjectilePool.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Template.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

namespace {
// Returns the first live IShootable, or null. Components queued for destruction are still in the
// list, so they have to be passed over.
Interfaces::IShootable* ShootableOf(const SceneObject& copy) {
  for (std::size_t i = 0; i < copy.componentCount(); ++i)
    if (auto* s = dynamic_cast<Interfaces::IShootable*>(copy.component(i)); s && !copy.component(i)->destroyQueued()) return s;
  return nullptr;
}
}  // namespace

// Resolved at each call, so the shooter's own object takes over if the start point is unset or has
// been destroyed.
SceneObject& ObjectShooter::Muzzle() const {
  SceneObject* p = _startPoint.get();
  return p ? *p : object();
}

void ObjectShooter::OnCreate() {
  _gameManager = GameManager::instance;
  // TurnOn and TurnOff overwrite _canShoot, so the designer's value is kept for ClearObjectsState
  // to put back.
  _saveCanShoot = _canShoot;
  _objectsCurrentAmount = _objectsAmount;
  // Done before MakePool, because RingSize divides by the minimum. A minimum of 2 with a maximum
  // of -1 ends as 2 and 2: the maximum first becomes 0.5, then is raised to the minimum.
  if (_minFrequencyOfShooting <= 0) _minFrequencyOfShooting = 0.5f;
  if (_maxFrequencyOfShooting <= 0) _maxFrequencyOfShooting = 0.5f;
  if (_maxFrequencyOfShooting < _minFrequencyOfShooting) _maxFrequencyOfShooting = _minFrequencyOfShooting;
  _frequencyOfShooting = Random::Range(_minFrequencyOfShooting, _maxFrequencyOfShooting);
  if (_shootingObjectTemplate) MakePool();
}

void ObjectShooter::MakePool() {
  // A limited shooter gets one copy per shot, so no copy is used twice before a reset.
  int size = _objectsCurrentAmount > 0 ? _objectsCurrentAmount : 0;
  // Unlimited: seven seconds of shots, and at least one copy when the interval rounds that to none.
  if (_objectsCurrentAmount < 0) size = std::max(ItemMath::RingSize(_minFrequencyOfShooting), 1);
  SceneObject& muzzle = Muzzle();
  ProjectilePool::Build(*_shootingObjectTemplate, muzzle, size, _poolArray);
  _poolRbArray.reserve(_poolArray.size());
  _poolIShootable.reserve(_poolArray.size());
  for (auto& ref : _poolArray) {
    SceneObject& copy = *ref;
    copy.transform().SetPosition(Vec3{0, 0, 0});
    RigidBody* body = copy.GetComponent<RigidBody>();
    if (!body) Log::Error("object shooter {}: the copy of {} has no RigidBody", object().Path(), _shootingObjectTemplate->name());
    // Added even when the body is missing, since skipping it would shift the later entries against
    // _poolArray.
    _poolRbArray.emplace_back(body);
    // Held as a Component so that a Ref can follow its lifetime; Fire casts it back to IShootable.
    // A copy without one gets an empty entry.
    _poolIShootable.emplace_back(dynamic_cast<Component*>(ShootableOf(copy)));
  }
}

void ObjectShooter::OnEnable() {
  // The handler captures this, so it must be removed in OnDisable before the shooter goes away.
  _fireListener = FireButton::OnFireButtonChange.Add([this](bool released, float charge) { SetShooterActive(released, charge); });
}

void ObjectShooter::OnDisable() { FireButton::OnFireButtonChange.Remove(_fireListener); }

void ObjectShooter::TurnOn() { _canShoot = true; }
void ObjectShooter::TurnOff() { _canShoot = false; }
void ObjectShooter::Reset() { ClearObjectsState(); }

void ObjectShooter::SetShooterActive(bool released, float /*charge*/) {
  if (released) _isActive = true;
  else ClearObjectsState();
}

void ObjectShooter::OnFrame() {
  if (!_isActive || !_canShoot || _objectsCurrentAmount == 0) return;
  if (_timeToShoot) {
    ShootObject();
    _timeToShoot = false;
    // Only a positive amount counts down, stopping the shooter at 0. A negative one is left alone
    // and so never runs out.
    if (_objectsCurrentAmount > 0) _objectsCurrentAmount -= 1;
  }
  _currentTime += time().deltaTime();
  // The shot leaves on the next active frame, and time beyond the interval is dropped. With 0.5 s
  // and frames of 0.2 s, the third frame reaches 0.6 and the fourth one fires.
  if (_currentTime > _frequencyOfShooting) {
    _currentTime = 0;
    _timeToShoot = true;
  }
}

void ObjectShooter::ShootObject() {
  if (_poolArray.empty()) return;
  // Going round returns to the copy fired longest ago, which an unlimited shooter takes back even
  // if it is still in flight.
  if (_indexCurrent >= static_cast<int>(_poolArray.size())) _indexCurrent = 0;
  const std::size_t i = static_cast<std::size_t>(_indexCurrent);
  // A copy destroyed with whatever it stuck into leaves its slot empty; the ring goes on.
  if (SceneObject* copy = _poolArray[i].get()) Fire(*copy, _poolRbArray[i].get(), _poolIShootable[i].get());
  _indexCurrent += 1;
  // Each shot draws its own interval, so the rhythm varies between the two limits.
  _frequencyOfShooting = Random::Range(_minFrequencyOfShooting, _maxFrequencyOfShooting);
}

void ObjectShooter::Fire(SceneObject& copy, RigidBody* body, Component* shootable) {
  ProjectilePool::Reactivate(copy);
  float a = Random::Range(_minRandomizeDirectionAngle, _maxRandomizeDirectionAngle);
  // The shooter's angle below its parent, turned clockwise by a.
  copy.transform().SetAngle(transform().localAngle() - a);
  SceneObject& muzzle = Muzzle();
  copy.transform().SetPosition(muzzle.transform().position());
  // Parented after the pose is set and with the world pose kept, so that the muzzle's own
  // transform does not change the aim.
  copy.SetParent(&muzzle, /*keepWorldPose=*/true);
  if (body) {
    // A reused copy may still carry the motion of its last flight, which would add to the new
    // impulse.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  // Comes before the impulse, so that nothing reset here can cancel the launch.
  if (auto* s = dynamic_cast<Interfaces::IShootable*>(shootable)) s->ClearState();
  // The right axis already includes the random turn. As this is an impulse, a heavier projectile
  // leaves more slowly at the same multiplier.
  if (body) body->AddImpulse(copy.transform().right() * _speedMultiplier);
  ItemSound::Play(_gameManager, _shootSoundName);
}

void ObjectShooter::ClearObjectsState() {
  _isActive = false;
  _currentTime = 0;
  // Armed in advance, so that the first shot comes on the first active frame instead of one
  // interval later.
  _timeToShoot = true;
  _canShoot = _saveCanShoot;
  _objectsCurrentAmount = _objectsAmount;
  _indexCurrent = 0;
  SceneObject& muzzle = Muzzle();
  for (std::size_t i = 0; i < _poolArray.size(); ++i) {
    SceneObject* copy = _poolArray[i].get();
    if (!copy) continue;
    // A copy may hang under another object by now, so it is brought back below the muzzle.
    copy->SetParent(&muzzle, /*keepWorldPose=*/true);
    copy->transform().SetPosition(Vec3{0, 0, 0});
    copy->transform().SetAngle(0);
    if (RigidBody* body = _poolRbArray[i].get()) {
      body->SetVelocity({0, 0});
      // Switched on again in case the copy's simulation was turned off while it was out.
      body->SetSimulated(true);
    }
    // Searched afresh instead of read from _poolIShootable, so a component that replaced the
    // stored one is cleared too.
    if (auto* shootable = ShootableOf(*copy)) shootable->ClearState();
    copy->SetActive(false);
  }
}

void ObjectShooter::Register(TypeRegistry& r) {
  auto b = r.Register<ObjectShooter>("ObjectShooter");
  b.Field("_canShoot", &ObjectShooter::_canShoot);
  // The template is tied to a RigidBody because Fire can place a copy without one but cannot
  // propel it.
  ItemFieldChecks::TemplateWith(b, "_shootingObjectTemplate", &ObjectShooter::_shootingObjectTemplate, {"RigidBody"});
  b.Field("_startPoint", &ObjectShooter::_startPoint)
      .Field("_shootSoundName", &ObjectShooter::_shootSoundName)
      .Field("_objectsAmount", &ObjectShooter::_objectsAmount)
      .Field("_speedMultiplier", &ObjectShooter::_speedMultiplier)
      .Field("_minFrequencyOfShooting", &ObjectShooter::_minFrequencyOfShooting)
      .Field("_maxFrequencyOfShooting", &ObjectShooter::_maxFrequencyOfShooting)
      .Field("_minRandomizeDirectionAngle", &ObjectShooter::_minRandomizeDirectionAngle)
      .Field("_maxRandomizeDirectionAngle", &ObjectShooter::_maxRandomizeDirectionAngle)
      .Operation("TurnOn", &ObjectShooter::TurnOn)
      .Operation("TurnOff", &ObjectShooter::TurnOff)
      .Operation("Reset", &ObjectShooter::Reset);
}
