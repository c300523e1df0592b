/*
 * Handles the answer to a level purchase prompt. Yes first passes the checks in PurchaseEnd, then
 * stores sale and payment in one batch, and after that tells the listeners, refreshes the levels
 * menu and closes the prompt. itemIndex must name the level before Yes is pressed.
 */
#include "Scripts/Menu/BuyLevelsMenu.h"

#include "Scripts/GameManager.h"
#include "Scripts/Menu/LevelsMenu.h"
#include "Scripts/Menu/MenuLinks.h"
#include "Scripts/Menu/PurchaseEnd.h"
#include "Scripts/Menu/ShopList.h"
#include "Scripts/ProgressKeys.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

Callback<int> BuyLevelsMenu::OnLevelBuy;

void BuyLevelsMenu::OnCreate() {
  // A link set by the designer wins; the lookups only fill empty ones.
  if (!_gameManager) _gameManager = GameManager::instance;
  if (!_levelsMenu) _levelsMenu = object().GetComponentInParent<LevelsMenu>();
}

void BuyLevelsMenu::OnYesButtonPressed() {
  GameManager* gm = MenuLinks::Manager(_gameManager);
  LevelsMenu* menu = _levelsMenu.get();
  const int i = itemIndex;
  // The menu may be null here, hence the fallbacks of false and 0. The code below uses gm and menu
  // unchecked, so it relies on MayProceed refusing when either is missing.
  if (!PurchaseEnd::MayProceed(object(), gm, menu, "level", i, menu && menu->EntrySellable(i), menu ? menu->PriceOf(i) : 0))
    return;
  {
    // The level, its counters and its price reach the file together: a killed game never leaves it
    // owned and unpaid.
    SettingsStore::Batch purchase(SettingsStore::Current());
    ShopList::StorePurchase(ProgressKeys::LevelSold(i), ProgressKeys::BoughtLevelsAmount);
    gm->_coinsAmountForAdsRewardedMenu += gm->_byLvlbonusAddition;
    gm->SpendPlayerConis(menu->PriceOf(i));
  }
  // Raised outside the batch, after the sale and the payment have been made.
  OnLevelBuy.Invoke(i);
  Tweens::Of(scene()).RewindAll(true);
  menu->GetLevelsSoldData();
  menu->CheckLevelAvailabilityToBuy();
  object().SetActive(false);
  PurchaseEnd::PlaySoundAndAskRating(*gm);
}

void BuyLevelsMenu::OnNoButtonPressed() { object().SetActive(false); }

void BuyLevelsMenu::Register(TypeRegistry& r) {
  r.Register<BuyLevelsMenu>("BuyLevelsMenu")
      .Field("_gameManager", &BuyLevelsMenu::_gameManager)
      .Field("_levelsMenu", &BuyLevelsMenu::_levelsMenu)
      .Field("buyText", &BuyLevelsMenu::buyText)
      .Operation("OnYesButtonPressed", &BuyLevelsMenu::OnYesButtonPressed)
      .Operation("OnNoButtonPressed", &BuyLevelsMenu::OnNoButtonPressed);
}
