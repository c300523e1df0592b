#pragma once
/// Desktop notifications through libnotify (the freedesktop notification service on the D-Bus session).
/// The D-Bus calls can block for seconds when no notification daemon answers, so they run on a worker
/// thread of their own; Show only queues. Without a D-Bus session (CI, a console, ssh) nothing is shown
/// and that is logged once.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/NotificationBackEnd.h"

namespace hurtle {

class LibnotifyBackEnd : public NotificationBackEnd {
 public:
  explicit LibnotifyBackEnd(std::string appName = "Hurtle");
  /// Shows what is still queued, then stops.
  ~LibnotifyBackEnd() override;
  LibnotifyBackEnd(const LibnotifyBackEnd&) = delete;
  LibnotifyBackEnd& operator=(const LibnotifyBackEnd&) = delete;

  void Show(const Notification& notification) override;
  /// Whether a D-Bus session bus can be found from the environment.
  static bool SessionBusPresent();

 private:
  void Run();
  void Present(const Notification& notification);

  std::string appName_;
  bool initialized_ = false;  // worker thread only
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Notification> queue_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace hurtle
