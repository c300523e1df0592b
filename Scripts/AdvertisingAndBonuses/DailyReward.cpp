/*
 * Answers reward requests from two pieces of remembered state, a taken flag and the time of the
 * last reward. OnStart loads both from the settings store, so it has to run before CheckReward,
 * which tests the flag first and the elapsed days second. A granted request stores the flag at
 * once, while the new time stays in memory until OnApplicationPause writes it.
 */
#include "Scripts/AdvertisingAndBonuses/DailyReward.h"

#include <optional>

#include "Scripts/ProgressKeys.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

void DailyReward::OnStart() {
  SettingsStore& store = SettingsStore::Current();
  _rewardedToday = false;
  _lastRewardDate = DateTime::MinValue();
  if (store.HasKey(ProgressKeys::LastRewardDate)) {
    // Text that cannot be parsed leaves MinValue in place, so it counts the same as having no
    // stored date.
    if (std::optional<DateTime> d = DateTime::Parse(store.GetString(ProgressKeys::LastRewardDate))) _lastRewardDate = *d;
  }
  _currentDay = Services::Clock().Now().dayOfYear();
  _rewardedToday = store.GetInt(ProgressKeys::RewardedToday) == 1;
}

void DailyReward::OnApplicationPause(bool) {
  SettingsStore::Current().SetString(ProgressKeys::LastRewardDate, _lastRewardDate.ToText());
}

void DailyReward::CheckReward() {
  if (_rewardedToday) {
    Log::Info("Вы уже получили награду сегодня.");
    return;
  }
  const DateTime now = Services::Clock().Now();
  // MinValue stands for no known reward and skips the wait. Otherwise, with _daysToReward at 1, an
  // elapsed 0.25 days is refused and the log names 0.75 days still to wait.
  if (_lastRewardDate != DateTime::MinValue()) {
    const double days = now.DaysSince(_lastRewardDate);
    if (days < _daysToReward) {
      Log::Info("Вы должны ждать еще {} дней для получения награды.", _daysToReward - days);
      return;
    }
  }
  _rewardedToday = true;
  _lastRewardDate = now;
  SettingsStore::Current().SetInt(ProgressKeys::RewardedToday, 1);
  Log::Info("Вы получили награду в размере {} единиц.", _rewardAmount);
}

void DailyReward::Register(TypeRegistry& r) {
  r.Register<DailyReward>("DailyReward")
      .Field("_daysToReward", &DailyReward::_daysToReward)
      .Field("_rewardAmount", &DailyReward::_rewardAmount)
      .Operation("CheckReward", &DailyReward::CheckReward)
      .Operation("OnApplicationPause", &DailyReward::OnApplicationPause);
}
