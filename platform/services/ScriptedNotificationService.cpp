/*
 * Stores each notification with its channel's importance at that moment, so registering the
 * channel again later does not change it.
 */
#include "platform/services/ScriptedNotificationService.h"

namespace hurtle {

long long ScriptedNotificationService::Schedule(std::string_view channelId, std::string_view title,
                                                std::string_view text, DateTime fireTime) {
  // Ids are the list size plus one, 1, 2, 3, so they rely on scheduled_ never shrinking.
  Notification n{static_cast<long long>(scheduled_.size()) + 1, std::string(channelId), std::string(title),
                 std::string(text), fireTime, NotificationImportance::Default, false};
  if (auto c = channels_.find(channelId); c != channels_.end()) n.importance = c->second.importance;
  scheduled_.push_back(std::move(n));
  return scheduled_.back().id;
}

}  // namespace hurtle
