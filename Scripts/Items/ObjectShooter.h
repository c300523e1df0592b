#pragma once
/// Fires pooled copies of a projectile (arrows, bombs) from its muzzle at random intervals while the
/// subject is in flight. The copies are built once per level copy and reused in a ring, so a shot
/// allocates nothing.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Interfaces/IResetable.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class RigidBody;
class Template;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class ObjectShooter : public hurtle::Component, public Interfaces::IResetable {
 public:
  // Designer fields.
  /// Switched by TurnOn and TurnOff; back to its template value at every restart.
  bool _canShoot = true;
  /// The projectile to pool; its root carries a RigidBody (checked when the level loads).
  std::shared_ptr<const hurtle::Template> _shootingObjectTemplate;
  /// Muzzle: where every shot starts and the parent of every copy (the shooter itself when unset).
  hurtle::Ref<hurtle::SceneObject> _startPoint;
  std::string _shootSoundName;
  /// Shots per push; negative: unlimited.
  int _objectsAmount = -1;
  /// Impulse of a shot along the projectile's right axis, kg·units/s.
  float _speedMultiplier = 10;
  /// Seconds between shots; values of 0 or less become 0.5.
  float _minFrequencyOfShooting = 0.5f, _maxFrequencyOfShooting = 0.5f;
  /// Degrees, clockwise.
  float _minRandomizeDirectionAngle = 0, _maxRandomizeDirectionAngle = 0;

  // Set by code. The three arrays share their index; the third holds the copy's IShootable.
  std::vector<hurtle::Ref<hurtle::SceneObject>> _poolArray;
  std::vector<hurtle::Ref<hurtle::RigidBody>> _poolRbArray;
  std::vector<hurtle::Ref<hurtle::Component>> _poolIShootable;
  hurtle::Ref<GameManager> _gameManager;
  bool _isActive = false;
  float _currentTime = 0;
  float _frequencyOfShooting = 0.5f;
  int _objectsCurrentAmount = 0;
  int _indexCurrent = 0;
  bool _timeToShoot = true;
  bool _saveCanShoot = true;

  void TurnOn();
  void TurnOff();
  /// Clears the pool and stops the shooter.
  void Reset() override;
  /// The launch (true) and the restart (false); the charge is ignored.
  void SetShooterActive(bool released, float charge);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void MakePool();
  void ShootObject();
  void Fire(hurtle::SceneObject& copy, hurtle::RigidBody* body, hurtle::Component* shootable);
  void ClearObjectsState();
  hurtle::SceneObject& Muzzle() const;
  hurtle::CallbackId _fireListener = 0;
};
