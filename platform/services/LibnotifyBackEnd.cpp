/*
 * Passes notices from the calling thread to one worker through a queue guarded by a mutex, and the
 * worker turns each into libnotify calls, oldest first. Opening the library, notify_init and
 * notify_uninit also happen on that worker. A notice that cannot be shown ends as a log line with
 * its title and is not queued again.
 */
#include "platform/services/LibnotifyBackEnd.h"

#include <dlfcn.h>
#include <libnotify/notify.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/services/LibrarySymbols.h"

namespace hurtle {

namespace {

// libnotify (and the GLib libraries under it) is opened the first time a notice is shown, not at
// every start: with what it pulls in it is a fifth of the libraries the program would load.
struct NotifyLibrary {
  decltype(&notify_init) init;
  decltype(&notify_uninit) uninit;
  decltype(&notify_notification_new) notification_new;
  decltype(&notify_notification_set_urgency) set_urgency;
  decltype(&notify_notification_show) show;
  // The two GLib functions are found through libnotify's handle, since dlsym also searches the
  // libraries it depends on.
  decltype(&g_error_free) error_free;
  decltype(&g_object_unref) object_unref;
};

const NotifyLibrary* OpenNotify() {
  void* library = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    Log::Warning("notifications: libnotify could not be loaded ({}); desktop notifications are not shown", dlerror());
    return nullptr;
  }
  // Static because the pointer returned below is used until the worker ends; the library is left
  // open for the same reason.
  static NotifyLibrary n{};
  if (!(BindSymbol(library, "notify_init", n.init) && BindSymbol(library, "notify_uninit", n.uninit) &&
        BindSymbol(library, "notify_notification_new", n.notification_new) &&
        BindSymbol(library, "notify_notification_set_urgency", n.set_urgency) &&
        BindSymbol(library, "notify_notification_show", n.show) && BindSymbol(library, "g_error_free", n.error_free) &&
        BindSymbol(library, "g_object_unref", n.object_unref))) {
    Log::Warning("notifications: the libnotify found lacks a function; desktop notifications are not shown");
    return nullptr;
  }
  return &n;
}

// A failed opening is remembered as well: the null stays for the rest of the process and dlopen is
// not tried again.
const NotifyLibrary* Notify() {
  static const NotifyLibrary* const library = OpenNotify();  // thread-safe: the first caller opens it
  return library;
}

}  // namespace

LibnotifyBackEnd::LibnotifyBackEnd(std::string appName) : appName_(std::move(appName)) {
  // Started in the body, when the mutex, queue and flags that Run uses have been constructed.
  worker_ = std::thread([this] { Run(); });
}

LibnotifyBackEnd::~LibnotifyBackEnd() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot test the condition, miss the change and then sleep
    // through the wake-up.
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
  // Without the variable, the bus is looked for at its usual socket: /run/user/1000 gives
  // /run/user/1000/bus. A plain file of that name does not count.
  return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void LibnotifyBackEnd::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // With stop_ set and two notices queued, the wait returns at once both times, and the loop
    // ends only on the third pass.
    ready_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and everything was shown
    Notification n = std::move(queue_.front());
    queue_.pop_front();
    // Released during the slow calls, so Show can queue without waiting for the desktop.
    lock.unlock();
    Present(n);
    lock.lock();
  }
  lock.unlock();
  if (initialized_) Notify()->uninit();
}

void LibnotifyBackEnd::Present(const Notification& n) {
  // Until setup has succeeded once, each notice checks the bus and tries init again, so a session
  // bus that appears later is picked up.
  if (!initialized_) {
    if (!SessionBusPresent()) {
      LogOnce("notifications.bus", LogLevel::Warning,
              "notifications: no D-Bus session, so desktop notifications are not shown");
      Log::Info("notification not shown: {}", n.title);
      return;
    }
    const NotifyLibrary* notify = Notify();
    if (!notify) {
      Log::Info("notification not shown: {}", n.title);
      return;
    }
    if (!notify->init(appName_.c_str())) {
      LogOnce("notifications.init", LogLevel::Warning, "notifications: libnotify could not start");
      Log::Info("notification not shown: {}", n.title);
      return;
    }
    initialized_ = true;
  }
  const NotifyLibrary& notify = *Notify();
  NotifyNotification* shown = notify.notification_new(n.title.c_str(), n.text.c_str(), nullptr);
  // None, Min and Low become low urgency; Default and High both become normal.
  NotifyUrgency urgency = n.importance < NotificationImportance::Default
                              ? NOTIFY_URGENCY_LOW
                              : NOTIFY_URGENCY_NORMAL;
  notify.set_urgency(shown, urgency);
  GError* error = nullptr;
  if (!notify.show(shown, &error)) {
    LogOnce("notifications.show", LogLevel::Warning,
            fmt::format("notifications: the desktop did not show a notification: {}",
                        error ? error->message : "no reason given"));
    Log::Info("notification not shown: {}", n.title);
  }
  if (error) notify.error_free(error);
  // Drops the reference that notify_notification_new gave us; this does not close what is on
  // screen.
  notify.object_unref(shown);
}

}  // namespace hurtle
