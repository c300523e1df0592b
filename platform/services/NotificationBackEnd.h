#pragma once
/// What puts a due notification in front of the user. Failures are the back end's to log; the caller
/// has already marked the notification delivered. Main thread.
#include "platform/services/NotificationService.h"

namespace hurtle {

class NotificationBackEnd {
 public:
  virtual ~NotificationBackEnd() = default;
  virtual void Show(const Notification& notification) = 0;
};

}  // namespace hurtle
