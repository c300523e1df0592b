#pragma once
/// The body parts one blast, damage or kick has hurt so far: a part whose object carries several
/// colliders is met several times by an area query but hurt only once.
#include <vector>

class PartStatistic;

class PartHits {
 public:
  /// Forgets the parts of the previous query (keeps the storage).
  void Clear() { _parts.clear(); }
  /// Hurts `part` with a random value in [minDamage, maxDamage] and marks it in action, unless it
  /// was hurt since the last Clear. Returns whether it was hurt now.
  bool HurtOnce(PartStatistic& part, float minDamage, float maxDamage);

 private:
  std::vector<const PartStatistic*> _parts;
};
