#pragma once
/// The headless back end: each notification becomes a log line and is kept in a list.
#include <vector>

#include "platform/services/NotificationBackEnd.h"

namespace hurtle {

class RecordingNotificationBackEnd : public NotificationBackEnd {
 public:
  void Show(const Notification& notification) override;
  const std::vector<Notification>& shown() const { return shown_; }

 private:
  std::vector<Notification> shown_;
};

}  // namespace hurtle
