/*
 * Declares the links through which the top bar is updated and its buttons are handled; GameManager
 * finds this component in OnCreate and writes the balance into its label.
 */
#pragma once
/// The top bar: coin counter, pause and cheat buttons, and the rewarded-offer button.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class TypeRegistry;
}  // namespace hurtle
class GameManager;

class TopControls : public hurtle::Component {
 public:
  // Static, so a listener needs no reference to the bar.
  static hurtle::Callback<> OnPauseMenuShown;

  hurtle::Ref<hurtle::SceneObject> _menuPause, _menuCheat;
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<hurtle::TextLabel> speedText;
  hurtle::Ref<hurtle::SceneObject> pauseButton, cheatButton, adsButton;
  hurtle::Ref<hurtle::TextLabel> playerCoinsAmount;

  void OnPauseButton();
  void OnCheatButton();
  // Takes the same arguments as FireButton::OnFireButtonChange sends.
  void CheckRewardedAdsMenuButtonAvailability(bool fireButtonReleased, float fillAmount);

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::CallbackId _fireListener = 0;
};
