/*
 * Walks the colliders under a root and gives each one's object a relay whose begin callback is an
 * empty function.
 */
#include "Scripts/Utils/TestHero.h"

#include "Scripts/Utils/CollisionRelay.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

using namespace hurtle;

std::vector<CollisionRelay*> TestHero::Create(SceneObject& root) {
  std::vector<CollisionRelay*> relays;
  for (Collider* collider : root.GetComponentsInChildren<Collider>()) {
    auto* relay = collider->object().AddComponent<CollisionRelay>();
    // A static function, so no TestHero has to stay alive while the relays exist.
    relay->onColEnter2D = &TestHero::OnCollisionEnter;
    relays.push_back(relay);
  }
  return relays;
}

void TestHero::OnCollisionEnter(const Collision&) {}
