#pragma once
/// The window game's clock: the machine's local time, read once at the start of each frame, so
/// everything the game does in one frame sees one time. A replay sets its clock to the same
/// reading before the same frame and so reaches the same stored dates to the millisecond.
#include <memory>

#include "platform/services/Clock.h"

class FrameClock : public hurtle::Clock {
 public:
  /// Reads `source` now and at every Tick; it is owned from then on.
  explicit FrameClock(std::unique_ptr<hurtle::Clock> source);
  hurtle::DateTime Now() const override { return now_; }
  /// The start of a frame: reads the source again.
  void Tick() { now_ = source_->Now(); }

 private:
  std::unique_ptr<hurtle::Clock> source_;
  hurtle::DateTime now_;
};
