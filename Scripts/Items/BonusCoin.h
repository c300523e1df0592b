#pragma once
/// A spinning coin that pays a fixed amount the first time the ragdoll touches it. Once taken it
/// is remembered in the settings store and hidden at every later creation of its level.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class Animator;
class WorldText;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class BonusCoin : public hurtle::Component {
 public:
  // Designer fields.
  /// Number of the coin within its level: part of its key in the settings store.
  int _coinNumber = 0;
  int _bonusAmount = 0;
  /// The spinning picture.
  hurtle::Ref<hurtle::SceneObject> _coin;
  /// Shows "+" and the amount.
  hurtle::Ref<hurtle::WorldText> _textMoney;
  /// Plays the collect animation on the trigger "CoinCollected".
  hurtle::Ref<hurtle::Animator> _animator;
  hurtle::DesignerEvent OnBonusCoinTaken;

  // Set by code.
  hurtle::Ref<hurtle::SceneObject> _coinTransform;
  hurtle::Ref<GameManager> _gameManager;
  int _levelIndex = 0;
  /// Taken now or in an earlier run of the game.
  bool _bonusCoinTaken = false;

  /// Degrees the picture is turned about its own vertical axis (drawn as a squeeze of its width).
  float SpinAngle() const { return _spinAngle; }

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
  void OnStep() override;
  void OnTriggerEnter(const hurtle::TriggerContact& contact) override;

 private:
  void TurnCoin(float degrees);
  float _spinAngle = 0;
  float _coinWidth = 1;  // the picture's own x scale before any turn
};
