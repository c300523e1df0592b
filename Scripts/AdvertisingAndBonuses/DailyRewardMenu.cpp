/*
 * Prepares the day buttons from the stored count of rewards taken and pays the reward that count
 * points to. The count doubles as the index of today's button and of today's entry in the game
 * manager's DailyReward table, since both start at day 0. OnCreate only sets looks and button
 * states; OnTakeReward reads the count again, pays, raises it by one, tells the listeners and has
 * DailyRewardSystem close the window.
 */
#include "Scripts/AdvertisingAndBonuses/DailyRewardMenu.h"

#include <fmt/format.h>

#include "Scripts/AdvertisingAndBonuses/ButtonDailyRewardData.h"
#include "Scripts/AdvertisingAndBonuses/DailyRewardSystem.h"
#include "Scripts/GameManager.h"
#include "Scripts/Menu/MenuLinks.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Sounds/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace hurtle;

// Gives null both for a day outside the list and for an entry the designers left unset, so callers
// need just one check. A finished series, such as a count of 8 with 8 buttons, ends up here as
// well.
ButtonDailyRewardData* DailyRewardMenu::ButtonOf(int day) const {
  if (day < 0 || day >= static_cast<int>(_buttonDailyRewardDatas.size())) return nullptr;
  return _buttonDailyRewardDatas[day].get();
}

void DailyRewardMenu::OnCreate() {
  GameManager* gm = MenuLinks::Manager(_gameManager);
  const int counter = SettingsStore::Current().GetInt(ProgressKeys::DailyRewardedCounter);
  for (int i = 0; i < static_cast<int>(_buttonDailyRewardDatas.size()); ++i) {
    ButtonDailyRewardData* b = ButtonOf(i);
    if (!b) continue;
    // A day without an entry in the reward table, or a missing game manager, leaves the label's
    // text as it was.
    if (TextLabel* price = b->PriceText.get(); price && gm && i < static_cast<int>(gm->DailyReward.size()))
      price->SetText(fmt::format("+{}", gm->DailyReward[i]));
    // Includes today's button on purpose, because its lock has to go too; the block after the loop
    // then gives it its own tint and makes it pressable. With a count of 2, buttons 0, 1 and 2 are
    // unlocked and disabled here, then button 2 is enabled again.
    if (counter >= i) {
      if (Image* img = b->ButtonImage.get()) img->color = _readyReward;
      MenuLinks::SetActive(b->IconLock, false);
      if (Button* button = b->DailyButton.get()) button->SetInteractable(false);
    }
  }
  if (ButtonDailyRewardData* today = ButtonOf(counter)) {
    if (Image* img = today->ButtonImage.get()) img->color = _currentReward;
    if (Button* button = today->DailyButton.get()) button->SetInteractable(true);
  }
}

void DailyRewardMenu::OnTakeReward() {
  SettingsStore& store = SettingsStore::Current();
  GameManager* gm = MenuLinks::Manager(_gameManager);
  // The day comes from the store and not from the button pressed, so all day buttons can share
  // this one operation.
  const int day = store.GetInt(ProgressKeys::DailyRewardedCounter);
  if (!gm || day < 0 || day >= static_cast<int>(gm->DailyReward.size())) {
    // More days than rewards in the game manager's table: nothing is paid and the series stays.
    Log::Error("daily reward: day {} has no reward in the game manager's DailyReward table", day);
    if (DailyRewardSystem* system = dailyRewardSystem.get()) system->ShowDailyRewardWindow(false);
    return;
  }
  {
    // The date, the pay and the day's count reach the file together: a killed game neither pays a
    // day twice nor takes it unpaid.
    SettingsStore::Batch reward(store);
    // DailyRewardSystem measures its waiting interval from this moment, so the next reward is due
    // a full interval after the press, not at a fixed hour.
    store.SetString(ProgressKeys::LastRewardDate, Services::Clock().Now().ToText());
    if (ButtonDailyRewardData* b = ButtonOf(day)) {
      MenuLinks::SetActive(b->IconLock, false);
      // Taken: should the window open again in this run, the day cannot be taken twice.
      if (Button* button = b->DailyButton.get()) button->SetInteractable(false);
    }
    gm->AddPlayerCoins(gm->DailyReward[day]);
    if (AudioManager* audio = gm->audioManager.get()) audio->Play("buy_01");
    store.SetInt(ProgressKeys::DailyRewardedCounter, day + 1);
  }
  // Raised after the batch's scope has closed, so listeners that read the store find the new
  // count. Taking day 0 passes 1.
  OnTakeDailyRewardPressed.Invoke(day + 1);
  if (DailyRewardSystem* system = dailyRewardSystem.get()) system->ShowDailyRewardWindow(false);
}

void DailyRewardMenu::Register(TypeRegistry& r) {
  r.Register<DailyRewardMenu>("DailyRewardMenu")
      .Field("_gameManager", &DailyRewardMenu::_gameManager)
      .Field("DailyRewardSystem", &DailyRewardMenu::dailyRewardSystem)
      .Field("_buttonDailyRewardDatas", &DailyRewardMenu::_buttonDailyRewardDatas)
      .Field("_readyReward", &DailyRewardMenu::_readyReward)
      .Field("_currentReward", &DailyRewardMenu::_currentReward)
      .Operation("OnTakeReward", &DailyRewardMenu::OnTakeReward);
}
