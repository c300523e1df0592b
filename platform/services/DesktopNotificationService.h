#pragma once
/// Desktop local notifications. Scheduled notifications are kept in the settings store, one key each
/// ("services.notifications.<id>", a JSON record; the last id under "services.notifications.lastId"), so
/// they survive restarts. While the game runs, Update checks once a second of real time and hands each
/// due notification to the back end (libnotify on a desktop, a log line headless); when the game is not
/// running, `hurtle --deliver-notifications` (DeliverDueNotifications) does the same from a user's timer.
/// Delivery claims a record with a compare-and-set in the store before showing it, so a notification
/// is shown at most once even when the game and a delivery run share the file. Delivered records are
/// removed 30 days after their fire time. Main thread.
#include <map>
#include <memory>
#include <string>

#include "platform/services/NotificationBackEnd.h"
#include "platform/services/NotificationService.h"

namespace hurtle {

class Clock;
class SettingsStore;

class DesktopNotificationService : public NotificationService {
 public:
  /// `store` and `clock` must outlive the service.
  DesktopNotificationService(SettingsStore& store, const Clock& clock, std::unique_ptr<NotificationBackEnd> backEnd);

  void RegisterChannel(const NotificationChannel& channel) override;
  long long Schedule(std::string_view channelId, std::string_view title, std::string_view text,
                     DateTime fireTime) override;
  std::vector<Notification> Scheduled() const override;
  void Update(double realSeconds) override;

  /// Shows every undelivered notification in `store` whose fire time is not after `now`, marking each
  /// delivered first. Returns how many it showed.
  static int DeliverDue(SettingsStore& store, DateTime now, NotificationBackEnd& backEnd);
  /// For `hurtle --deliver-notifications`: DeliverDue at the system's local time through libnotify.
  static int DeliverDueNotifications(SettingsStore& store);

 private:
  static std::vector<Notification> Load(const SettingsStore& store);
  void ScheduleNextCheck();

  SettingsStore& store_;
  const Clock& clock_;
  std::unique_ptr<NotificationBackEnd> backEnd_;
  std::map<std::string, NotificationChannel, std::less<>> channels_;
  double sinceCheck_ = 1.0;  // the first update checks at once: some may have come due while closed
  DateTime nextDue_ = DateTime::MaxValue();
};

}  // namespace hurtle
