#pragma once
/// Helpers for the rings of pooled projectiles that bomb rains and object shooters build once per
/// level copy and reuse for every drop and shot.
#include <vector>

#include "platform/core/Object.h"

namespace hurtle {
class SceneObject;
class Template;
}  // namespace hurtle

class ProjectilePool {
 public:
  /// Builds `count` copies of `projectile` below `parent`, each keeping the template's own world
  /// pose, all made inactive. Appends them to `out` (reserved first, so the ring never grows later).
  static void Build(const hurtle::Template& projectile, hurtle::SceneObject& parent, int count,
                    std::vector<hurtle::Ref<hurtle::SceneObject>>& out);
  /// Makes a pooled copy active so that its enable reactions run, even when the ring comes round
  /// to a copy that is still active from its previous use.
  static void Reactivate(hurtle::SceneObject& copy);
};
