#pragma once
/// Waits a start delay after a designer event triggers it, then throws every rigid body within a
/// radius in a direction chosen by its kick type and hurts the body parts it reaches; rests after
/// a kick that threw something, and is allowed a limited number of kicks until its reset.
#include <string>
#include <vector>

#include "Scripts/Interfaces/IResetable.h"
#include "Scripts/Items/PartHits.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class Collider;
class RigidBody;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class Kicker : public hurtle::Component, public Interfaces::IResetable {
 public:
  enum class KickTypes {
    /// World up turned clockwise by the random angle.
    WorldCoordinates = 0,
    /// The kicker's own up turned clockwise by the random angle.
    KickerCoordinates = 1,
    /// Away from the kicker, turned counter-clockwise by the random angle.
    CollisionCoordinates = 2,
  };

  // Designer fields.
  float _startDelay = 0;
  float _findRadius = 5;
  float _kickForce = 14.5f;
  bool _countObjectMass = false;
  KickTypes _kickType = KickTypes::WorldCoordinates;
  /// Degrees.
  float _minRandomizeAngle = -45, _maxRandomizeAngle = 45;
  float _minDamage = 4, _maxDamage = 15;
  /// Kicks until the next reset; 0 or less: unlimited.
  int _maxKicksAmount = 0;
  float _pauseBeforeCanNextKick = 1;
  /// Played after each kick's rest, with OnKick.
  std::string _kickSoundName;
  hurtle::DesignerEvent OnKick;

  // Set by code.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<hurtle::RigidBody> _rigidbody;
  bool _kickDone = false;
  int _currentKicksAmount = 0;
  bool _canKick = true;

  /// Starts a kick at the kicker's current position unless it is resting or used up.
  void Kick();
  /// Clears the used-up state and the count; a rest in progress goes on.
  void Reset() override;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;

 private:
  hurtle::Routine MakeKickAtPosition(hurtle::Vec3 center);
  hurtle::Vec2 RandomUnitVector() const;
  hurtle::Vec2 RandomUnitVector(const hurtle::Transform& kicker) const;
  hurtle::Vec2 RandomUnitVector(hurtle::Vec3 direction) const;
  hurtle::Vec2 KickDirection(hurtle::Vec3 center, const hurtle::SceneObject& target) const;
  std::vector<hurtle::Collider*> _hits;
  PartHits _hurtParts;
};
