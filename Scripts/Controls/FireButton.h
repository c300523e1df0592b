#pragma once
/// The launch control: hold it and a radial charge bar swings between empty and full; release it
/// and the charge launches the subject. On a vehicle the button then becomes a one-shot "Jump".
#include <vector>

#include "platform/anim/Sequence.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TextLabel;
class Image;
class RigidBody;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class SubjectPusher;

class FireButton : public hurtle::Component {
 public:
  /// (fireButtonReleased, fillAmount): (true, fill) at a launch, (false, 0) at a restart.
  static hurtle::Callback<bool, float> OnFireButtonChange;

  hurtle::Ref<GameManager> _gameManager;            // designer
  hurtle::Ref<hurtle::TextLabel> _textOnFireButton;  // designer
  hurtle::Ref<hurtle::SceneObject> _aboveFireText;   // designer
  hurtle::Ref<hurtle::SceneObject> _radialFillBar;   // designer
  hurtle::Ref<hurtle::Image> _radialFillBarImage;
  hurtle::Ref<SubjectPusher> _subjectPusher;
  bool _isFireButtonPressed = false;
  bool _endFillBar = false;
  float _reverseSign = 0;
  float _radialFillBarSpeed = 4.55f;        // fill per real second
  float _radialFillBarResizeSpeed = 2.0f;   // scale per real second
  float _radialFillBarTimer = 0;
  float _radialFillBarReloadPause = 0.3f;   // rest at empty, game seconds
  hurtle::Color _startColorFill = hurtle::Color::Bytes(231, 91, 91);
  hurtle::Color _endColorFill = hurtle::Color::Bytes(173, 236, 97);
  bool _canJump = false;
  static constexpr float _jumpForce = 10;
  std::vector<hurtle::Ref<hurtle::RigidBody>> _allRBinRagdoll;
  hurtle::Sequence _fireButtonSequence;

  void OnFireButtonHold();
  void OnFireButtonRelease();
  void Restart();
  void HideJumpButton();
  float fillAmount() const;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void PrepareFire();
  void RadialFillBarChange();
  void AnimateFireButton(hurtle::Vec3 punch);
  void SetFill(float f);
  void SetCaption(const char* text);
  /// The charge hum follows the fill: started at a press, pitched each frame, stopped at the
  /// release or when the button goes away.
  void ChargeSound(float fill);
  void StopChargeSound();
  bool _chargeSounding = false;
  hurtle::CallbackId _airListener = 0, _downListener = 0, _upListener = 0;
  /// A controller held the button at the end of the last frame (or when the canvas appeared, so a
  /// button still held from before does not count as a press).
  bool _controllerHeld = false;
};
