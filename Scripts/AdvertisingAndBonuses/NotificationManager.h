#pragma once
/// Registers the daily reward's reminder channel and schedules the reminders the daily reward
/// system asks for with the platform's local notifications.
#include <string>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/services/DateTime.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class NotificationManager : public hurtle::Component {
 public:
  static constexpr const char* kChannelId = "channelDailyReward_id";
  hurtle::Ref<GameManager> _gameManager;

  void SendNotification(const std::string& channelId, const std::string& title, const std::string& text,
                        hurtle::DateTime date);

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::CallbackId _reminderListener = 0;
};
