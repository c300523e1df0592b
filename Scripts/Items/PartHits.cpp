/*
 * Applies a random hit to a part once per query: the search through the parts already recorded
 * turns later meetings away before any damage is done.
 */
#include "Scripts/Items/PartHits.h"

#include <algorithm>

#include "Scripts/Items/ItemMath.h"
#include "Scripts/Subjects/PartStatistic.h"

bool PartHits::HurtOnce(PartStatistic& part, float minDamage, float maxDamage) {
  if (std::find(_parts.begin(), _parts.end(), &part) != _parts.end()) return false;
  _parts.push_back(&part);
  part.MakeHit(ItemMath::HitValue(minDamage, maxDamage));
  part.SetActionStarted(true);
  return true;
}
