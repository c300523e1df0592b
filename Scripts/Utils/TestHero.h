#pragma once
/// Puts a collision relay on every object of a figure that has a 2D collider, with a begin handler
/// that does nothing: a place to hang a breakpoint or a log line while tuning a figure's contacts.
#include <vector>

namespace hurtle {
class SceneObject;
struct Collision;
}  // namespace hurtle
class CollisionRelay;

class TestHero {
 public:
  /// One relay per collider on `root` and its active descendants (an object with two colliders
  /// gets two). Returns the relays added.
  static std::vector<CollisionRelay*> Create(hurtle::SceneObject& root);

 private:
  static void OnCollisionEnter(const hurtle::Collision& collision);
};
