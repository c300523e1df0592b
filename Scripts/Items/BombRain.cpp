/*
 * Times the drops of a pooled bomb rain. OnCreate builds the ring, fire-button events reach
 * TurnRain through SetRainActive, and OnFrame adds up frame time and calls SetBomb until the
 * allowance is spent. SetBomb and ClearBombsState read the three pool arrays with one index, so
 * their entries must stay in step. Stopping the rain refills the allowance and rewinds the ring;
 * starting it just sets a flag.
 */
#include "Scripts/Items/BombRain.h"

#include <algorithm>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/Items/Bomb.h"
#include "Scripts/Items/ItemFieldChecks.h"
#include "Scripts/Items/ItemMath.h"
#include "Scripts/Items/ProjectilePool.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/data/Template.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

void BombRain::OnCreate() {
  _bombsCurrentAmount = _bombsAmount;
  _bombZoneCollider = GetComponent<Collider>();
  _isZone = _bombZoneCollider && _bombZoneCollider->isTrigger();
  if (_isZone) _randomPoint.emplace(_bombZoneCollider.get());
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(_bombFrequency > 0)) {
    // Templates are checked when they load; this catches a rain set up from code.
    Log::Error("bomb rain {}: _bombFrequency is {}, it must be more than 0; the rain is switched off",
               object().Path(), _bombFrequency);
    _broken = true;
    SetEnabled(false);
    return;
  }
  if (_bombTemplate) MakePool();
}

void BombRain::MakePool() {
  // An interval of 2 s or more rounds the ring to nothing; one bomb, reused, keeps it raining.
  int size = std::max(ItemMath::RingSize(_bombFrequency), 1);
  ProjectilePool::Build(*_bombTemplate, object(), size, _poolArray);
  _poolRbArray.reserve(_poolArray.size());
  _poolBombs.reserve(_poolArray.size());
  for (auto& copy : _poolArray) {
    RigidBody* body = copy->GetComponent<RigidBody>();
    if (body) body->SetBodyType(BodyType::Dynamic);
    else Log::Error("bomb rain {}: the copy of {} has no RigidBody", object().Path(), _bombTemplate->name());
    // Added even when null: skipping a missing body would shift later entries away from their
    // copies.
    _poolRbArray.emplace_back(body);
    _poolBombs.emplace_back(copy->GetComponent<Bomb>());
  }
}

void BombRain::OnEnable() {
  // The listener captures this, so OnDisable must remove it before the component goes away.
  _fireListener = FireButton::OnFireButtonChange.Add([this](bool released, float charge) { SetRainActive(released, charge); });
}

void BombRain::OnDisable() { FireButton::OnFireButtonChange.Remove(_fireListener); }

void BombRain::SetRainActive(bool released, float /*charge*/) { TurnRain(released); }

void BombRain::TurnRain(bool active) {
  // Needed besides SetEnabled(false), because a designer event can call this on a disabled
  // component.
  if (_broken) return;
  _isActive = active;
  if (!active) ClearBombsState();
}

void BombRain::OnFrame() {
  if (!_isActive || _bombsCurrentAmount <= 0) return;
  _currentTime += time().deltaTime();
  // At most one bomb drops per frame, and the overshoot is discarded: with a frequency of 1 and
  // frames of 0.4 s, a bomb falls every 1.2 s.
  if (_currentTime > _bombFrequency) {
    _currentTime = 0;
    SetBomb();
    // Counts the attempt, even when the pool is empty or the slot's copy is gone.
    _bombsCurrentAmount -= 1;
  }
}

Vec2 BombRain::GenerateRandomPostion() { return _randomPoint ? _randomPoint->RandomPoint() : Vec2{}; }

void BombRain::SetBomb() {
  if (_poolArray.empty()) return;
  // With 7 copies, the drop from slot 6 leaves the index at 7, and the next call wraps to 0 and
  // takes the oldest bomb again, whether or not it has gone off.
  if (_poolCurrent >= static_cast<int>(_poolArray.size())) _poolCurrent = 0;
  const std::size_t i = static_cast<std::size_t>(_poolCurrent++);
  SceneObject* copy = _poolArray[i].get();
  if (!copy) return;  // destroyed from outside; its slot stays empty
  if (RigidBody* body = _poolRbArray[i].get()) body->SetVelocity({0, 0});
  Vec2 p = _isZone ? GenerateRandomPostion() : Vec2{};
  copy->transform().SetPosition(Vec3{p.x, p.y, 0});
  copy->transform().SetAngle(0);
  ProjectilePool::Reactivate(*copy);
  if (Bomb* bomb = _poolBombs[i].get()) {
    bomb->ClearState();
    if (Animator* a = bomb->ExplosionAnimator()) a->Rebind();
  }
}

void BombRain::ClearBombsState() {
  _poolCurrent = 0;
  _bombsCurrentAmount = _bombsAmount;
  for (std::size_t i = 0; i < _poolArray.size(); ++i) {
    SceneObject* copy = _poolArray[i].get();
    if (!copy) continue;
    copy->transform().SetPosition(Vec3{0, 0, 0});
    copy->transform().SetAngle(0);
    if (RigidBody* body = _poolRbArray[i].get()) body->SetVelocity({0, 0});
    Bomb* bomb = _poolBombs[i].get();
    // A blast hides the bomb's picture separately from the copy, so it is shown again before the
    // whole copy is put away.
    if (bomb) bomb->SetBombObjectActive(true);
    copy->SetActive(false);
    if (bomb) bomb->ClearState();
  }
}

void BombRain::Register(TypeRegistry& r) {
  auto b = r.Register<BombRain>("BombRain");
  ItemFieldChecks::TemplateWith(b, "_bombTemplate", &BombRain::_bombTemplate, {"RigidBody", "Bomb"});
  ItemFieldChecks::PositiveFloat(b, "_bombFrequency", &BombRain::_bombFrequency,
                                 "seconds between drops; the pool holds 7 s of them");
  b.Field("_bombsAmount", &BombRain::_bombsAmount).Operation("TurnRain", &BombRain::TurnRain);
}
