/*
 * Logs each notification, then stores a copy, so shown() keeps the order of calls.
 */
#include "platform/services/RecordingNotificationBackEnd.h"

#include "platform/core/Log.h"

namespace hurtle {

void RecordingNotificationBackEnd::Show(const Notification& n) {
  Log::Info("notification {} on {}: {} / {}", n.id, n.channelId, n.title, n.text);
  shown_.push_back(n);
}

}  // namespace hurtle
