#pragma once
/// Local notifications: the game registers a channel and schedules notifications on it for a local
/// date and time. Main thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/DateTime.h"

namespace hurtle {

enum class NotificationImportance { None, Min, Low, Default, High };

/// The attributes the game does not set keep the service's defaults (no group, no badge, no lights,
/// no vibration, no do-not-disturb bypass, private on the lock screen).
struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

struct Notification {
  long long id = 0;
  std::string channelId;
  std::string title;
  std::string text;
  DateTime fireTime;
  /// The channel's importance when it was scheduled.
  NotificationImportance importance = NotificationImportance::Default;
  bool delivered = false;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  /// Registering the same id again replaces the channel.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  /// Returns the new notification's id. On a channel that was never registered the notification is
  /// still scheduled, with default importance (and a log line).
  virtual long long Schedule(std::string_view channelId, std::string_view title, std::string_view text,
                             DateTime fireTime) = 0;
  /// Every notification the service keeps, delivered or not, in the order they were scheduled.
  virtual std::vector<Notification> Scheduled() const = 0;
  /// Main thread, once a frame.
  virtual void Update(double /*realSeconds*/) {}
};

}  // namespace hurtle
