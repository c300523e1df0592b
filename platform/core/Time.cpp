/*
 * Guards the settings of the scene's clocks: a refused value is logged and the earlier one stays
 * in force.
 */
#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Log.h"

namespace hurtle {

void Time::SetTimeScale(float scale) {
  // NaN passes a plain comparison with 0, hence the finiteness test.
  if (!std::isfinite(scale) || scale < 0) {
    Log::Error("time scale {} refused: it must be finite and not negative", scale);
    return;
  }
  timeScale_ = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  // Below 0.1 ms a frame could run tens of thousands of steps.
  if (!std::isfinite(seconds) || seconds < 0.0001f) {
    Log::Error("physics step length {} refused: it must be at least 0.0001 s", seconds);
    return;
  }
  fixedDeltaTime_ = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
  // Zero is refused too, as it would let no frame add game time.
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Error("maximum frame time {} refused", seconds);
    return;
  }
  maximumDeltaTime_ = seconds;
}

}  // namespace hurtle
