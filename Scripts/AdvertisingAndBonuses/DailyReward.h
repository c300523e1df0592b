#pragma once
/// A simpler once-a-day check that only writes log lines; nothing in the game calls CheckReward.
/// It is kept out of the game scene: it shares "LastRewardDate" with the daily reward system, and
/// writing back its own copy when the application pauses would undo a reward taken in the same run.
#include "platform/core/Component.h"
#include "platform/services/DateTime.h"

namespace hurtle {
class TypeRegistry;
}

class DailyReward : public hurtle::Component {
 public:
  int _daysToReward = 1;    // designer
  int _rewardAmount = 100;  // designer, only named in the log line
  /// Day of the year at the start.
  int _currentDay = 0;
  hurtle::DateTime _lastRewardDate;
  bool _rewardedToday = false;

  void CheckReward();
  /// For the application's pause and resume: stores the last reward time it knows.
  void OnApplicationPause(bool paused);

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
};
