/*
 * Plays a sound when a vehicle part hits something hard enough, at most once a second, and reports
 * broken joints through a static callback, on which SubjectStatistic pays coins.
 */
#include "Scripts/Subjects/VehiclePartStatistic.h"

#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/DistanceJoint.h"

using namespace hurtle;

Callback<> VehiclePartStatistic::OnPartVehicleJointBreak;

void VehiclePartStatistic::OnCreate() { _gameManager = GameManager::instance; }

void VehiclePartStatistic::OnCollisionBegin(const Collision& c) {
  if (c.CompareTag("Ragdoll")) return;
  // Holds the squared speed, so the threshold is squared too and no root is needed. With a
  // threshold of 3, a hit at speed 4 compares 16 with 9 and plays.
  _collisionSpeed = c.relativeVelocity.SqrLength();
  if (_canPlaySound && _collisionSpeed > _weakTransportHitForce * _weakTransportHitForce) {
    if (GameManager* gm = _gameManager.get(); gm && gm->audioManager)
      gm->audioManager->Play(_nameOfSoundCollision, Random::Range(0.8f, 1.f));
    _canPlaySound = false;
    StartRoutine(AllowSoundAfter(1));
  }
}

Routine VehiclePartStatistic::AllowSoundAfter(float seconds) {
  co_await WaitSeconds{seconds};
  _canPlaySound = true;
}

void VehiclePartStatistic::OnJointBreak(Joint& joint) {
  // Distance joints hold the figure on its vehicle; losing one is not damage to the vehicle, so it
  // neither pays nor sounds.
  if (dynamic_cast<DistanceJoint*>(&joint)) return;
  OnPartVehicleJointBreak.Invoke();
  if (GameManager* gm = _gameManager.get(); gm && gm->audioManager)
    gm->audioManager->Play(_nameOfSoundBreaking, Random::Range(0.8f, 1.f));
}

void VehiclePartStatistic::Register(TypeRegistry& r) {
  r.Register<VehiclePartStatistic>("VehiclePartStatistic")
      .Field("_nameOfSoundCollision", &VehiclePartStatistic::_nameOfSoundCollision)
      .Field("_nameOfSoundBreaking", &VehiclePartStatistic::_nameOfSoundBreaking);
}
