#pragma once
/// The vehicle window: one entry per vehicle of the catalogue. An owned vehicle is taken at once
/// (first pose, fresh subject, window closed), an affordable one opens the purchase question.
/// While the window is open the bottom bar and every control of the subject are hidden; closing it
/// without a choice gives the previous control scheme back.
#include <vector>

#include "Scripts/ActiveControl.h"
#include "platform/anim/Tween.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;
class VehicleData;
class BuyVehicleMenu;
class BottomControls;
struct ShopEntryView;
struct ShopCatalogue;

class VehicleMenu : public hurtle::Component {
 public:
  /// Unset: GameManager::instance.
  hurtle::Ref<GameManager> _gameManager;
  /// Found on creation on the game manager's bottom canvas.
  hurtle::Ref<BottomControls> _bottomControls;
  /// The entries, in catalogue order.
  std::vector<hurtle::Ref<VehicleData>> vehicleDatas;
  /// Unset: the BuyVehicleMenu below this window.
  hurtle::Ref<BuyVehicleMenu> buyVehicleMenu;
  hurtle::Color _locked{0.2f, 0.2f, 0.2f, 1};  // #333333
  hurtle::Color _opened{1, 1, 1, 1};
  /// The lock shakes of the last availability check, one slot per entry.
  std::vector<hurtle::Tween> _vehicleLockSequence;
  /// The control scheme that was active when the window opened.
  ActiveControl _currentControl = ActiveControl::empty;

  /// Bound to the button of entry `i`.
  void OnVehicleSelect(int i);
  /// Bound to the close button: the remembered control scheme comes back.
  void OnCloseButton();
  void GetVehicleSoldData();
  void CheckVehicleAvailabilityToBuy();
  /// Replaces the subject by one of the current vehicle and pose and closes the window.
  void ReNewSubject();

  /// Whether entry `i` has its widgets, a price and a vehicle in the catalogue (logged once if not).
  bool EntrySellable(int i) const;
  int EntryCount() const { return static_cast<int>(vehicleDatas.size()); }
  int PriceOf(int i) const;
  GameManager* gameManager() const;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ShopEntryView> Views() const;
  ShopCatalogue Catalogue() const;
  hurtle::CallbackId _coinsListener = 0;
};
