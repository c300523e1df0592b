#pragma once
/// On every body part: turns the part's collisions into hits and fractures (tint, sounds, slow
/// motion, coins with a floating "+N" label), keeps the game manager's contact counters and marks
/// the part as in action after each hit, which holds off the end of the push.
#include "platform/anim/Tween.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class WorldText;
class Animator;
class SpriteRenderer;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class SpriteRef;

class PartStatistic : public hurtle::Component {
 public:
  static hurtle::Callback<> OnBoneBreaking;
  static hurtle::Callback<> OnWeakRagdollHit;
  static hurtle::Callback<> OnRagdollIsOnAir;

  float _weakHitSpeed = 4;
  float _strongHitSpeed = 9;
  float _fractureSpeed = 13;
  float _additionToDevicesSpeedDamage = 5;
  float _minusToDeviceSpeedDamage = 0;
  float _hitColoringAmount = 19;
  float _timeAfterAction = 1;
  float _currentTime = 0;
  bool _actionStarted = false;
  bool _canMakeFracture = false;
  bool _canMakeHit = true;
  float _collisionSpeed = 0;
  hurtle::Color _damageColor{0, 0, 0, 0};
  hurtle::Color _boneBreakingColor{0, 0, 0, 0};
  hurtle::Tween _colorTween, _boneBreakingTween;

  hurtle::Ref<hurtle::SceneObject> _textCoinsContainer;  // designer
  hurtle::Ref<hurtle::WorldText> _textCoins;
  hurtle::Ref<hurtle::Animator> _textCoinsAnimator;
  float _labelBaseSize = 0.45f;  // the label's size as designed, for a payment of about 1 coin
  hurtle::Ref<SpriteRef> _partSpriteRef;
  hurtle::Ref<hurtle::SpriteRenderer> _partSpriteRenderer;
  hurtle::Ref<hurtle::SceneObject> _partBoneBreakingObject;
  hurtle::Ref<hurtle::SpriteRenderer> _partBoneBreakingRenderer;
  hurtle::Ref<GameManager> _gameManager;

  /// A hit of speed `collisionSpeed` (units per second): the part's own collisions and level items.
  void MakeHit(float collisionSpeed);
  bool ActionStarted() const { return _actionStarted; }
  void SetActionStarted(bool started) {
    _actionStarted = started;
    _currentTime = 0;
  }
  void SetFlagCanMakeFracture(bool fireButtonReleased, float fillAmount);

  static void Register(hurtle::TypeRegistry& r);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnCollisionBegin(const hurtle::Collision& c) override;
  void OnCollisionEnd(const hurtle::Collision& c) override;

 private:
  void MakeFracture();
  void PayForFracture();
  void PayForHit();
  void ShowLabel(int earned);
  void LeaveFractureMark();
  hurtle::Ref<hurtle::SpriteRenderer> _fractureMark;
  void SetTint(hurtle::Color c);
  void SetOverlayColor(hurtle::Color c);
  hurtle::Routine AccumulateTimeBeforeCheckRagdollIsOnAir(float seconds);
  hurtle::Routine AllowFractureAfter(float seconds);
  hurtle::Routine AllowHitAfter(float seconds);
  hurtle::CallbackId _fireListener = 0;
};
