#pragma once
/// Keeps channels and notifications in memory for tests and the driver; nothing is ever shown.
#include <map>

#include "platform/services/NotificationService.h"

namespace hurtle {

class ScriptedNotificationService : public NotificationService {
 public:
  void RegisterChannel(const NotificationChannel& channel) override { channels_.insert_or_assign(channel.id, channel); }
  long long Schedule(std::string_view channelId, std::string_view title, std::string_view text,
                     DateTime fireTime) override;
  std::vector<Notification> Scheduled() const override { return scheduled_; }

  const std::map<std::string, NotificationChannel, std::less<>>& channels() const { return channels_; }

 private:
  std::map<std::string, NotificationChannel, std::less<>> channels_;
  std::vector<Notification> scheduled_;
};

}  // namespace hurtle
