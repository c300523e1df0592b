#pragma once
/// A clock that stands still until it is set or advanced (tests, the driver). Main thread.
#include "platform/services/Clock.h"

namespace hurtle {

class ManualClock : public Clock {
 public:
  /// Starts at 2027-01-05T10:00:00 unless told otherwise.
  ManualClock();
  explicit ManualClock(DateTime start) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime now) { now_ = now; }
  void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  DateTime now_;
};

}  // namespace hurtle
