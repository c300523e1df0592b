#pragma once
/// The daily reward window: one button per day of the series. The days already taken are tinted
/// `_readyReward` and cannot be pressed, today's is tinted `_currentReward` and pays its reward,
/// later days keep their locked look. Its buttons are prepared the first time it is shown.
#include <vector>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;
class DailyRewardSystem;
class ButtonDailyRewardData;

class DailyRewardMenu : public hurtle::Component {
 public:
  /// Unset: GameManager::instance.
  hurtle::Ref<GameManager> _gameManager;
  hurtle::Ref<DailyRewardSystem> dailyRewardSystem;  // "DailyRewardSystem"
  /// Day 0 first.
  std::vector<hurtle::Ref<ButtonDailyRewardData>> _buttonDailyRewardDatas;
  hurtle::Color _readyReward = hurtle::Color::Bytes(78, 138, 90);
  hurtle::Color _currentReward = hurtle::Color::Bytes(217, 130, 59);

  /// (day): a reward was taken; `day` is the new count of rewards taken (1 for the first).
  hurtle::Callback<int> OnTakeDailyRewardPressed;

  /// Pays today's reward and closes the window (bound to the day buttons).
  void OnTakeReward();

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;

 private:
  ButtonDailyRewardData* ButtonOf(int day) const;
};
