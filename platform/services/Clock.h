#pragma once
/// The local date and time as the game sees it. The system clock on a desktop; a manual clock in tests
/// and the driver, so that "a day later" is a call and not a wait.
#include "platform/services/DateTime.h"

namespace hurtle {

class Clock {
 public:
  virtual ~Clock() = default;
  /// The current local date and time. Any thread.
  virtual DateTime Now() const = 0;
};

}  // namespace hurtle
