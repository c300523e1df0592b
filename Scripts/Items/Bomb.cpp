/*
 * Detonates once when a tagged object enters the bomb's trigger area, then freezes the body in
 * place. The blast itself comes from the Explosion base, while ClearState gives the body its
 * dynamics and solid collider back.
 */
#include "Scripts/Items/Bomb.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContact.h"

using namespace hurtle;

void Bomb::OnEnable() {
  Explosion::OnEnable();
  _someTagTouched = false;
}

void Bomb::OnTriggerEnter(const TriggerContact& contact) {
  // Only the bomb's own trigger area counts, not its solid body entering someone else's.
  if (!contact.collider || !contact.collider->isTrigger()) return;
  for (const std::string& tag : _explosionTags)
    if (contact.CompareTag(tag)) _someTagTouched = true;
  if (_bombExploded || !_someTagTouched) return;
  _someTagTouched = false;
  // Set before the blast, so a further trigger contact stops at the check above instead of
  // exploding again.
  _bombExploded = true;
  ExplodeSelf();
  // Only a solid collider is switched off; a trigger one stays enabled.
  if (Collider* solid = _collider.get(); solid && !solid->isTrigger()) solid->SetEnabled(false);
  if (RigidBody* body = _rigidbody.get()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    body->SetRotation(0);
    // Comes after the motion is zeroed, because a kinematic body would keep its velocity and
    // drift.
    body->SetBodyType(BodyType::Kinematic);
  }
}

void Bomb::ClearState() {
  if (RigidBody* body = _rigidbody.get()) body->SetBodyType(BodyType::Dynamic);
  if (Collider* solid = _collider.get(); solid && !solid->isTrigger()) solid->SetEnabled(true);
}

void Bomb::Register(TypeRegistry& r) {
  r.Register<Bomb>("Bomb")
      .Base<Explosion>()
      .Field("_explosionTags", &Bomb::_explosionTags)
      .Field("_showRadiusInEditor", &Bomb::_showRadiusInEditor)
      .Operation("ClearState", &Bomb::ClearState);
}
