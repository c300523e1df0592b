#pragma once
/// The machine's local time (the TZ in effect), to the millisecond.
#include "platform/services/Clock.h"

namespace hurtle {

class SystemClock : public Clock {
 public:
  DateTime Now() const override;
};

}  // namespace hurtle
