#include "platform/services/LibnotifyBackEnd.h"

#include <libnotify/notify.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace hurtle {

LibnotifyBackEnd::LibnotifyBackEnd(std::string appName) : appName_(std::move(appName)) {
  worker_ = std::thread([this] { Run(); });
}

LibnotifyBackEnd::~LibnotifyBackEnd() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  ready_.notify_all();
  worker_.join();
}

void LibnotifyBackEnd::Show(const Notification& notification) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(notification);
  }
  ready_.notify_one();
}

bool LibnotifyBackEnd::SessionBusPresent() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st{};
  return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void LibnotifyBackEnd::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ready_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and everything was shown
    Notification n = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    Present(n);
    lock.lock();
  }
  lock.unlock();
  if (initialized_) notify_uninit();
}

void LibnotifyBackEnd::Present(const Notification& n) {
  if (!initialized_) {
    if (!SessionBusPresent()) {
      LogOnce("notifications.bus", LogLevel::Warning,
              "notifications: no D-Bus session, so desktop notifications are not shown");
      Log::Info("notification not shown: {}", n.title);
      return;
    }
    if (!notify_init(appName_.c_str())) {
      LogOnce("notifications.init", LogLevel::Warning, "notifications: libnotify could not start");
      Log::Info("notification not shown: {}", n.title);
      return;
    }
    initialized_ = true;
  }
  NotifyNotification* shown = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
  NotifyUrgency urgency = n.importance < NotificationImportance::Default
                              ? NOTIFY_URGENCY_LOW
                              : NOTIFY_URGENCY_NORMAL;
  notify_notification_set_urgency(shown, urgency);
  GError* error = nullptr;
  if (!notify_notification_show(shown, &error)) {
    LogOnce("notifications.show", LogLevel::Warning,
            fmt::format("notifications: the desktop did not show a notification: {}",
                        error ? error->message : "no reason given"));
    Log::Info("notification not shown: {}", n.title);
  }
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(shown));
}

}  // namespace hurtle
