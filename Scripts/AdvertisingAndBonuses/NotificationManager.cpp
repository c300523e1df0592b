/*
 * Links the daily reward system to the platform's local notifications. Creation caches the game
 * manager and registers the channel. While the component is enabled, a listener on
 * OnCanTakeDailyReward passes each reminder through SendNotification to the notification service.
 * OnEnable relies on the cached manager: if it or its reward system is empty, no listener is
 * added.
 */
#include "Scripts/AdvertisingAndBonuses/NotificationManager.h"

#include "Scripts/AdvertisingAndBonuses/DailyRewardSystem.h"
#include "Scripts/GameManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"

using namespace hurtle;

void NotificationManager::OnCreate() {
  _gameManager = GameManager::instance;
  NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "Ежедневные нагарады";
  channel.description = "Канал сообщений о ежедневных наградах";
  channel.importance = NotificationImportance::High;
  Services::Notifications().RegisterChannel(channel);
}

void NotificationManager::OnEnable() {
  if (GameManager* gm = _gameManager.get())
    if (DailyRewardSystem* system = gm->dailyRewardSystem.get())
      _reminderListener = system->OnCanTakeDailyReward.Add(
          [this](std::string channel, std::string title, std::string text, DateTime date) {
            SendNotification(channel, title, text, date);
          });
}

// Looks the reward system up again through the manager instead of keeping a pointer, so one that
// is gone by now is skipped.
void NotificationManager::OnDisable() {
  if (GameManager* gm = _gameManager.get())
    if (DailyRewardSystem* system = gm->dailyRewardSystem.get()) system->OnCanTakeDailyReward.Remove(_reminderListener);
}

void NotificationManager::SendNotification(const std::string& channelId, const std::string& title,
                                           const std::string& text, DateTime date) {
  Services::Notifications().Schedule(channelId, title, text, date);
}

void NotificationManager::Register(TypeRegistry& r) { r.Register<NotificationManager>("NotificationManager"); }
