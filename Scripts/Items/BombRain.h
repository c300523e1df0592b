#pragma once
/// Drops pooled bombs at random points of its trigger zone while the subject is in flight: one
/// every _bombFrequency seconds, _bombsAmount per push. The bombs are built once per level copy and
/// reused in a ring, so a drop allocates nothing.
#include <memory>
#include <optional>
#include <vector>

#include "Scripts/Items/RandomPointInCollider.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class Collider;
class RigidBody;
class Template;
class TypeRegistry;
}  // namespace hurtle
class Bomb;

class BombRain : public hurtle::Component {
 public:
  // Designer fields.
  /// The bomb to pool; its root carries a RigidBody and a Bomb (checked when the level loads).
  std::shared_ptr<const hurtle::Template> _bombTemplate;
  /// Seconds between two drops, > 0 (checked when the level loads).
  float _bombFrequency = 1;
  int _bombsAmount = 0;

  // Set by code. The three arrays share their index.
  std::vector<hurtle::Ref<hurtle::SceneObject>> _poolArray;
  std::vector<hurtle::Ref<hurtle::RigidBody>> _poolRbArray;
  std::vector<hurtle::Ref<Bomb>> _poolBombs;
  hurtle::Ref<hurtle::Collider> _bombZoneCollider;
  float _currentTime = 0;
  int _poolCurrent = 0;
  int _bombsCurrentAmount = 0;
  bool _isZone = false;
  bool _isActive = false;

  /// Starts (true) or stops and clears (false) the rain; for designer events.
  void TurnRain(bool active);
  /// The launch (true) and the restart (false); the charge is ignored.
  void SetRainActive(bool released, float charge);

  static void Register(hurtle::TypeRegistry& r);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void MakePool();
  void SetBomb();
  void ClearBombsState();
  hurtle::Vec2 GenerateRandomPostion();

  std::optional<RandomPointInCollider> _randomPoint;
  hurtle::CallbackId _fireListener = 0;
  bool _broken = false;  // a frequency of 0 or less: the rain never runs
};
