#pragma once
/// The bottom bar, shown between pushes: vehicle menu, levels menu, next pose, and the markers that
/// light up when something can be bought.
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class BottomControls : public hurtle::Component {
 public:
  static hurtle::Callback<> OnVehicleMenuShown;
  static hurtle::Callback<> OnLevelMenuShown;
  static hurtle::Callback<std::string> OnPoseClicked;

  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<hurtle::SceneObject> _poseNextButton;
  hurtle::Ref<hurtle::SceneObject> availableVehicleSignal;
  hurtle::Ref<hurtle::SceneObject> availableLevelSignal;

  void OnTransportButton();
  void OnLevelButton();
  void OnNextPoseButton();
  void CheckAllVehiclesAndLevelsToBuy();
  void ShowPoseButtons(bool show);

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::CallbackId _coinsListener = 0;
};
