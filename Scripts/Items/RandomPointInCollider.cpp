/*
 * Finds points by rejection: the box is fixed at construction, and each point drawn in it is
 * tested against the collider as it is now.
 */
#include "Scripts/Items/RandomPointInCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

using namespace hurtle;

RandomPointInCollider::RandomPointInCollider(Collider* collider) : _collider(collider) {
  if (collider) {
    Bounds b = collider->bounds();
    _minBound = b.min;
    _maxBound = b.max;
  }
}

Vec2 RandomPointInCollider::RandomPoint() {
  Collider* c = _collider.get();
  // A collider that is gone skips the loop, so the caller still gets the centre of the stored box.
  for (int i = 0; c && i < kMaxDraws; ++i) {
    Vec2 p{Random::Range(_minBound.x, _maxBound.x), Random::Range(_minBound.y, _maxBound.y)};
    if (c->OverlapPoint(p)) return p;
  }
  Vec2 centre = (_minBound + _maxBound) * 0.5f;
  if (!_warned) {
    _warned = true;
    Log::Warning("no random point found inside {} in {} draws; the centre of its bounds ({}, {}) is used",
                 c ? c->object().Path() : std::string("a missing collider"), kMaxDraws, centre.x, centre.y);
  }
  return centre;
}
