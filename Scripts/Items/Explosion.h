#pragma once
/// The base of everything that explodes (bombs, the jetpack's self-destruct, the player's
/// dynamite): throws every rigid body within a radius, hurts the body parts it reaches and may set
/// off other explosives after a pause. Derived types may override the creation and enable steps.
#include <string>
#include <vector>

#include "Scripts/Items/LayerMask.h"
#include "Scripts/Items/PartHits.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class Animator;
class Collider;
class RigidBody;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class Explosion : public hurtle::Component {
 public:
  // Designer fields.
  hurtle::Ref<hurtle::Animator> _explosionAnimator;
  /// The visible bomb: hidden when it goes off, shown again when the component is enabled.
  hurtle::Ref<hurtle::SceneObject> _bombObject;
  /// The effect, moved to the explosion's position when it goes off.
  hurtle::Ref<hurtle::SceneObject> _explosionObject;
  std::string _explosionSoundName;
  /// World units.
  float _explosionRadius = 5;
  /// Impulse per body, kg·units/s (times the body's mass with _countObjectMass).
  float _explosionForce = 14.5f;
  bool _countObjectMass = false;
  float _minDamage = 0, _maxDamage = 0;
  bool _randomizeExplodeDirectionForce = false;
  /// Degrees clockwise from up.
  float _minRandomizeAngle = 0, _maxRandomizeAngle = 180;
  bool _explodeOtherExplosive = false;
  /// Also set off explosions of exactly this component's type (a bomb setting off a bomb).
  bool _explodeThisType = false;
  float _pauseBeforeExplodeOthersExplosive = 0;
  /// Layers the blast sees; nothing by default.
  LayerMask _applyExplosionMask;

  // Taken on creation.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<hurtle::RigidBody> _rigidbody;
  hurtle::Ref<hurtle::Collider> _collider;
  /// Set by a bomb that went off by contact; cleared when enabled.
  bool _bombExploded = false;

  /// Raised every time the explosion goes off.
  hurtle::Callback<> OnExploded;

  hurtle::Animator* ExplosionAnimator() const;

  /// Goes off at its own position: sound, animator "Explode", OnExploded, effect, blast, bomb hidden.
  void ExplodeSelf();
  /// Goes off at `explosionTemplate`'s position with the first animator found there (the
  /// dynamite's pooled effects); the bomb object and _bombExploded are left alone.
  void ExplodeTemplate(hurtle::Ref<hurtle::SceneObject> explosionTemplate);
  /// Waits `pauseTime` game seconds, then sets `explosion` off if it still exists and is active.
  /// Static so that it can run on another component (the game manager runs chains).
  static hurtle::Routine ExplodeAfterTime(hurtle::Ref<Explosion> explosion, float pauseTime);
  void SetBombObjectActive(bool active);

  static void Register(hurtle::TypeRegistry& r);

  void OnCreate() override;
  void OnEnable() override;

 private:
  void MakeExplosionAtPosition(hurtle::Vec3 center);
  /// Shakes the picture by the blast's impulse (how it looks only).
  void Shake();
  void ExplodeExplosive(hurtle::Collider& hit);
  hurtle::Vec2 RandomUnitVector() const;
  hurtle::Vec2 DirectionTo(hurtle::Vec3 center, const hurtle::SceneObject& target) const;

  // Reused by every blast so that going off does not allocate once they have grown.
  std::vector<hurtle::Collider*> _hits;
  PartHits _hurtParts;
  std::vector<const Explosion*> _chained;
};
