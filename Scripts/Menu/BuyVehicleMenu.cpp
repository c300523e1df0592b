/*
 * Carries out a confirmed vehicle purchase. Yes first lets PurchaseEnd decide whether the sale may
 * go on, then stores ownership and payment, tells the OnVehicleBuy listeners, refreshes the
 * vehicle list and the bottom bar, and puts the new vehicle in play. The refreshes must stay
 * behind the write, or they would run on the state before the purchase. No just hides the
 * question.
 */
#include "Scripts/Menu/BuyVehicleMenu.h"

#include "Scripts/Controls/BottomControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/MenuLinks.h"
#include "Scripts/Menu/PurchaseEnd.h"
#include "Scripts/Menu/ShopList.h"
#include "Scripts/Menu/VehicleMenu.h"
#include "Scripts/ProgressKeys.h"
#include "platform/anim/Tweens.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

Callback<int> BuyVehicleMenu::OnVehicleBuy;

void BuyVehicleMenu::OnCreate() {
  if (!_gameManager) _gameManager = GameManager::instance;
  if (!_vehicleMenu) _vehicleMenu = object().GetComponentInParent<VehicleMenu>();
}

void BuyVehicleMenu::OnYesButtonPressed() {
  GameManager* gm = MenuLinks::Manager(_gameManager);
  VehicleMenu* menu = _vehicleMenu.get();
  const int i = itemIndex;
  // Both gm and menu are used without null tests further down, so the refusal here has to cover
  // either one missing. The arguments are evaluated before the call, hence their own tests of
  // menu.
  if (!PurchaseEnd::MayProceed(object(), gm, menu, "vehicle", i, menu && menu->EntrySellable(i), menu ? menu->PriceOf(i) : 0))
    return;
  {
    // The vehicle, its counters and its price reach the file together.
    SettingsStore::Batch purchase(SettingsStore::Current());
    ShopList::StorePurchase(ProgressKeys::VehicleSold(i), ProgressKeys::BoughtVehiclesAmount);
    gm->SpendPlayerConis(menu->PriceOf(i));
  }
  // Raised only after the batch has ended, so listeners run with the whole purchase behind them.
  OnVehicleBuy.Invoke(i);
  Tweens::Of(scene()).RewindAll(true);
  menu->GetVehicleSoldData();
  menu->CheckVehicleAvailabilityToBuy();
  BottomControls* bottom = _bottomControls ? _bottomControls.get() : gm->_bottomControls.get();
  if (bottom) bottom->CheckAllVehiclesAndLevelsToBuy();
  gm->SetCurrentVehicle(i);
  // A pose index counts within one vehicle's list, so it returns to 0 before ReNewSubject.
  gm->SetCurrentPose(0);
  menu->ReNewSubject();
  SettingsStore::Current().SetInt(ProgressKeys::PlayerCurrentVehicle, i);
  object().SetActive(false);
  PurchaseEnd::PlaySoundAndAskRating(*gm);
}

void BuyVehicleMenu::OnNoButtonPressed() { object().SetActive(false); }

void BuyVehicleMenu::Register(TypeRegistry& r) {
  r.Register<BuyVehicleMenu>("BuyVehicleMenu")
      .Field("_gameManager", &BuyVehicleMenu::_gameManager)
      .Field("_vehicleMenu", &BuyVehicleMenu::_vehicleMenu)
      .Field("_bottomControls", &BuyVehicleMenu::_bottomControls)
      .Field("buyText", &BuyVehicleMenu::buyText)
      .Operation("OnYesButtonPressed", &BuyVehicleMenu::OnYesButtonPressed)
      .Operation("OnNoButtonPressed", &BuyVehicleMenu::OnNoButtonPressed);
}
