/*
 * Hurts the parts in a circle when SetDamage is called, gated by two flags: _canDamage is off
 * during the rest, and _damageDone blocks for good once the allowance is used up. A call that
 * hurts no part costs nothing: no rest, no count, no event or sound.
 */
#include "Scripts/Items/Damager.h"

#include "Scripts/GameManager.h"
#include "Scripts/Items/ItemMath.h"
#include "Scripts/Items/ItemSound.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace hurtle;

void Damager::OnCreate() { _gameManager = GameManager::instance; }

void Damager::SetDamage() {
  if (_damageDone || !_canDamage) return;
  MakeDamageAtPosition(transform().position());
}

void Damager::MakeDamageAtPosition(Vec3 center) {
  PhysicsWorld* world = PhysicsWorld::Find(scene());
  if (!world) return;
  world->OverlapCircle(center.xy(), _findRadius, _hits);
  _hurtParts.Clear();
  if (ItemMath::HurtsParts(_minDamage, _maxDamage)) {
    for (Collider* h : _hits)
      if (auto* part = h->object().GetComponent<PartStatistic>(); part && _hurtParts.HurtOnce(*part, _minDamage, _maxDamage))
        _damageDone = true;
  }
  // Drops the raw collider pointers, which could dangle by the next call; the capacity stays for
  // reuse.
  _hits.clear();
  if (!_damageDone) return;
  StartRoutine(PauseAfterDamage());
  _currentDamagesAmount += 1;
  OnDamage.Invoke();
  ItemSound::Play(_gameManager, _damageSoundName);
  // With a maximum of 3, the flag is cleared after the first and second damage and stays set after
  // the third; a maximum of 0 always clears it.
  if (!(_maxDamagesAmount > 0 && _currentDamagesAmount >= _maxDamagesAmount)) _damageDone = false;
}

Routine Damager::PauseAfterDamage() {
  _canDamage = false;
  co_await WaitSeconds{_pauseBeforeCanNextDamage};
  _canDamage = true;
}

void Damager::Register(TypeRegistry& r) {
  r.Register<Damager>("Damager")
      .Field("_findRadius", &Damager::_findRadius)
      .Field("_minDamage", &Damager::_minDamage)
      .Field("_maxDamage", &Damager::_maxDamage)
      .Field("_maxDamagesAmount", &Damager::_maxDamagesAmount)
      .Field("_pauseBeforeCanNextDamage", &Damager::_pauseBeforeCanNextDamage)
      .Field("_damageSoundName", &Damager::_damageSoundName)
      .Field("OnDamage", &Damager::OnDamage)
      .Operation("SetDamage", &Damager::SetDamage);
}
