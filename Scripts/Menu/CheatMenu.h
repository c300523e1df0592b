#pragma once
/// The developer window for coins and ownership. Time stands still while it is open; the lists
/// are redrawn on closing only when a stored value changed.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;
class LevelsMenu;
class VehicleMenu;

class CheatMenu : public hurtle::Component {
 public:
  /// Unset: GameManager::instance, and the menus found on its canvases.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<LevelsMenu> _levelsMenu;
  hurtle::Ref<VehicleMenu> _vehiclesMenu;
  /// A stored value was changed while the window was open.
  bool _somethingChanged = false;

  void OnCloseButton();
  /// Balance 0.
  void OnZeroButton();
  /// Adds `summAdd` coins (set per button); a negative amount stops at a balance of 0.
  void OnCheatButton(int summAdd);
  /// Only level 0 owned; the purchase counters stay.
  void OnClearBoughtLevels();
  /// Only vehicle 0 owned, and vehicle 0 in pose 0 from the next start on.
  void OnClearBoughtTransports();
  /// Every bonus coin 0..9 of every level collectable again.
  void OnClearBonusCoins();
  /// Quits the application.
  void OnExitButton();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  GameManager* gameManager() const;
};
