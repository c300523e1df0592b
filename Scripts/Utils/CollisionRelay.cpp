/*
 * Keeps a list of the contacts open on this object, so that a stay report can be rebuilt every
 * physics step from begin and end events alone. A begin adds an entry and an end removes it; the
 * step drops entries that lost a collider, then reports the rest. The list is kept even while no
 * stay handler is set, so one set later hears of contacts already open.
 */
#include "Scripts/Utils/CollisionRelay.h"

#include <algorithm>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContact.h"

using namespace hurtle;

void CollisionRelay::OnCollisionBegin(const Collision& collision) {
  _touching.push_back({collision.collider, collision.otherCollider, collision.otherBody, collision.otherObject});
  if (onColEnter2D) onColEnter2D(collision);
}

void CollisionRelay::OnCollisionEnd(const Collision& collision) {
  // Pairs with a destroyed side cannot be matched here; the next step drops them.
  const Ref<Collider> own = collision.collider, other = collision.otherCollider;
  auto it = std::find_if(_touching.begin(), _touching.end(),
                         [&](const Touching& t) { return t.collider == own && t.otherCollider == other; });
  // An end without an entry is harmless and still reaches the exit handler.
  if (it != _touching.end()) _touching.erase(it);
  if (onColExit2D) onColExit2D(collision);
}

void CollisionRelay::OnStep() {
  std::erase_if(_touching, [](const Touching& t) { return !t.collider || !t.otherCollider; });
  if (!onColStay2D) return;
  // A copy: the handler may end contacts or destroy objects.
  const std::vector<Touching> touching = _touching;
  for (const Touching& t : touching) {
    Collider* own = t.collider.get();
    Collider* other = t.otherCollider.get();
    // A handler called earlier in this loop may have destroyed either collider.
    if (!own || !other) continue;
    SceneObject* otherObject = t.otherObject.get();
    const std::string tag = otherObject ? otherObject->tag() : std::string();
    Collision stay;
    stay.collider = own;
    stay.otherCollider = other;
    stay.otherBody = t.otherBody.get();
    stay.otherObject = otherObject;
    stay.tag = tag;
    const RigidBody* ownBody = own->attachedRigidBody();
    // Other minus own, a missing body counting as at rest: (3, 0) against (1, 0) gives (2, 0).
    stay.relativeVelocity = (stay.otherBody ? stay.otherBody->velocity() : Vec2{}) - (ownBody ? ownBody->velocity() : Vec2{});
    onColStay2D(stay);
  }
}

// Contacts forgotten here give no stay reports after a re-enable until they begin anew.
void CollisionRelay::OnDisable() { _touching.clear(); }

void CollisionRelay::OnTriggerEnter(const TriggerContact& contact) {
  if (onTriggerEnter2D) onTriggerEnter2D(contact);
}

void CollisionRelay::OnTriggerLeave(const TriggerContact& contact) {
  if (onTriggerExit2D) onTriggerExit2D(contact);
}

void CollisionRelay::Register(TypeRegistry& r) { r.Register<CollisionRelay>("CollisionRelay"); }
