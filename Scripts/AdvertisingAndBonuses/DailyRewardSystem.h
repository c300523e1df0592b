#pragma once
/// Once per start of the game: decides whether the daily reward window is due (24 h after the last
/// reward was taken, until the series of `_maxDayAmount` rewards is complete) and asks for the
/// reminder notification. It sits on the game manager's object.
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/services/DateTime.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class DailyRewardSystem : public hurtle::Component {
 public:
  int _rewardIntervalInHours = 24;  // designer
  int _maxDayAmount = 8;            // designer
  int MaxDayAmount() const { return _maxDayAmount; }
  hurtle::Ref<GameManager> _gameManager;
  /// Local time of the last check.
  hurtle::DateTime _currentDate;

  /// (channelId, title, text, fire time): a reminder is due at that local time.
  hurtle::Callback<std::string, std::string, std::string, hurtle::DateTime> OnCanTakeDailyReward;

  /// Hours from the check at start-up to the reminder (a little more than a day).
  static constexpr double kReminderHours = 24.1;

  void CheckRewardAvailability();
  void ShowDailyRewardWindow(bool show);
  void SetNextNotification();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
};
