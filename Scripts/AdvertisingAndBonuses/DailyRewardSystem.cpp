#include "Scripts/AdvertisingAndBonuses/DailyRewardSystem.h"

#include <optional>

#include "Scripts/GameManager.h"
#include "Scripts/ProgressKeys.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

void DailyRewardSystem::OnCreate() { _gameManager = GameManager::instance; }

void DailyRewardSystem::OnStart() { CheckRewardAvailability(); }

void DailyRewardSystem::CheckRewardAvailability() {
  SettingsStore& store = SettingsStore::Current();
  _currentDate = Services::Clock().Now();
  if (!store.HasKey(ProgressKeys::LastRewardDate)) {
    // First start: the first reward is due one interval from now.
    {
      SettingsStore::Batch start(store);
      store.SetString(ProgressKeys::LastRewardDate, _currentDate.ToText());
      store.SetInt(ProgressKeys::DailyRewardedCounter, 0);
    }
    SetNextNotification();
    return;
  }
  const int counter = store.GetInt(ProgressKeys::DailyRewardedCounter);
  const std::string stored = store.GetString(ProgressKeys::LastRewardDate);
  const std::optional<DateTime> last = DateTime::Parse(stored);
  if (!last) {
    // Written by an older build in another form, or damaged: the interval starts again from now,
    // the series keeps its day, and the start goes on.
    Log::Warning("daily reward: the stored LastRewardDate \"{}\" cannot be read; it is replaced by {}", stored,
                 _currentDate.ToText());
    store.SetString(ProgressKeys::LastRewardDate, _currentDate.ToText());
    if (counter < _maxDayAmount) SetNextNotification();
    return;
  }
  if (_currentDate.HoursSince(*last) < _rewardIntervalInHours) return;
  if (counter >= _maxDayAmount) return;  // the series is complete
  ShowDailyRewardWindow(true);
  if (counter >= _maxDayAmount - 1) return;  // the reward on offer is the last one: nothing to remind of
  SetNextNotification();
}

void DailyRewardSystem::ShowDailyRewardWindow(bool show) {
  if (GameManager* gm = _gameManager.get())
    if (SceneObject* canvas = gm->_canvasDailyReward.get()) canvas->SetActive(show);
}

void DailyRewardSystem::SetNextNotification() {
  const DateTime date = Services::Clock().Now().AddHours(kReminderHours);
  OnCanTakeDailyReward.Invoke("channelDailyReward_id", "Reward ready!", "Take your daily reward", date);
}

void DailyRewardSystem::Register(TypeRegistry& r) {
  r.Register<DailyRewardSystem>("DailyRewardSystem")
      .Field("_rewardIntervalInHours", &DailyRewardSystem::_rewardIntervalInHours)
      .Field("_maxDayAmount", &DailyRewardSystem::_maxDayAmount)
      .Operation("CheckRewardAvailability", &DailyRewardSystem::CheckRewardAvailability)
      .Operation("ShowDailyRewardWindow", &DailyRewardSystem::ShowDailyRewardWindow);
}
