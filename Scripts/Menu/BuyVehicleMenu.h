#pragma once
/// The question "Do you want to buy ...?" of the vehicle window. Buying a vehicle also makes it
/// the current one and closes both windows.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TextLabel;
class TypeRegistry;
}  // namespace hurtle
class GameManager;
class VehicleMenu;
class BottomControls;

class BuyVehicleMenu : public hurtle::Component {
 public:
  /// (vehicleIndex), after each purchase.
  static hurtle::Callback<int> OnVehicleBuy;

  /// Unset: GameManager::instance.
  hurtle::Ref<GameManager> _gameManager;
  /// Unset: the VehicleMenu above this window.
  hurtle::Ref<VehicleMenu> _vehicleMenu;
  /// Unset: the game manager's bottom bar.
  hurtle::Ref<BottomControls> _bottomControls;
  /// The vehicle being bought; set by the vehicle window.
  int itemIndex = 0;
  hurtle::Ref<hurtle::TextLabel> buyText;

  /// Buys vehicle itemIndex, after checking the balance again: if it no longer covers the price
  /// the question closes and nothing is stored.
  void OnYesButtonPressed();
  void OnNoButtonPressed();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
};
