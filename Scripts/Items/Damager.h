#pragma once
/// Hurts every body part within a radius when a designer event triggers it, then rests for a
/// pause; allowed a limited number of damages per level copy.
#include <string>
#include <vector>

#include "Scripts/Items/PartHits.h"
#include "platform/core/Component.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class Collider;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class Damager : public hurtle::Component {
 public:
  // Designer fields.
  float _findRadius = 5;
  float _minDamage = 4, _maxDamage = 15;
  /// Damages per level copy; 0 or less: unlimited.
  int _maxDamagesAmount = 1;
  /// Seconds of rest after a damage.
  float _pauseBeforeCanNextDamage = 1;
  std::string _damageSoundName;
  hurtle::DesignerEvent OnDamage;

  // Set by code.
  hurtle::Ref<GameManager> _gameManager;
  /// Set by a damage; stays set once the allowance is used up.
  bool _damageDone = false;
  int _currentDamagesAmount = 0;
  /// Clear during the rest.
  bool _canDamage = true;

  /// Damages at the damager's position unless it is resting or used up.
  void SetDamage();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;

 private:
  void MakeDamageAtPosition(hurtle::Vec3 center);
  hurtle::Routine PauseAfterDamage();
  std::vector<hurtle::Collider*> _hits;
  PartHits _hurtParts;
};
