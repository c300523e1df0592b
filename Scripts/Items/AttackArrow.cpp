/*
 * Handles an arrow's flight from first contact to re-arming. A collision either spends the arrow
 * or freezes it, hangs it on the object it hit and passes damage to that object's PartStatistic.
 * _isHit then blocks further sticking until ClearState restores the body and colliders.
 */
#include "Scripts/Items/AttackArrow.h"

#include "Scripts/Items/ItemMath.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

using namespace hurtle;

void AttackArrow::OnCreate() {
  _arrowRb = GetComponent<RigidBody>();
  _arrowCollider = GetComponent<Collider>();
  if (SceneObject* shaft = _body.get()) _bodyCollider = shaft->GetComponent<Collider>();
}

void AttackArrow::OnCollisionBegin(const Collision& collision) {
  for (const std::string& tag : _tagsToStick)
    if (collision.CompareTag(tag)) _someTagTouched = true;
  // An untagged contact sets _isHit too, so a later tagged contact falls through both branches and
  // does nothing.
  if (!_someTagTouched) {
    _isHit = true;  // spent: it sticks into nothing before the next shot
  } else if (!_isHit) {
    _isHit = true;
    RigidBody* rb = _arrowRb.get();
    if (_stopArrowWhenColliding && rb) {
      rb->SetVelocity({0, 0});
      // A kinematic body keeps any spin from the impact and would turn away from what it stuck into.
      rb->SetAngularVelocity(0);
    }
    // With both colliders off, the stuck arrow no longer collides with its target while it is
    // carried along.
    if (Collider* c = _arrowCollider.get()) c->SetEnabled(false);
    if (Collider* c = _bodyCollider.get()) c->SetEnabled(false);
    if (rb) rb->SetBodyType(BodyType::Kinematic);
    // The object owning the touched collider comes first, so damage reaches that exact part;
    // otherObject is the fallback when there is no collider.
    SceneObject* hit = collision.otherCollider ? &collision.otherCollider->object() : collision.otherObject;
    if (hit) {
      object().SetParent(hit, /*keepWorldPose=*/true);
      if (auto* part = hit->GetComponent<PartStatistic>(); part && ItemMath::HurtsParts(_minDamage, _maxDamage))
        part->MakeHit(ItemMath::HitValue(_minDamage, _maxDamage));
    }
  }
  // Cleared after each collision, so one tagged touch cannot count for the next.
  _someTagTouched = false;
}

// Parent and velocity are not changed here.
void AttackArrow::ClearState() {
  if (RigidBody* rb = _arrowRb.get()) rb->SetBodyType(BodyType::Dynamic);
  if (Collider* c = _arrowCollider.get()) c->SetEnabled(true);
  if (Collider* c = _bodyCollider.get()) c->SetEnabled(true);
  _isHit = false;
}

void AttackArrow::Register(TypeRegistry& r) {
  r.Register<AttackArrow>("AttackArrow")
      .Field("_body", &AttackArrow::_body)
      .Field("_stopArrowWhenColliding", &AttackArrow::_stopArrowWhenColliding)
      .Field("_tagsToStick", &AttackArrow::_tagsToStick)
      .Field("_minDamage", &AttackArrow::_minDamage)
      .Field("_maxDamage", &AttackArrow::_maxDamage)
      .Operation("ClearState", &AttackArrow::ClearState);
}
