/*
 * Gives the clock a fixed default start, the same every run.
 */
#include "platform/services/ManualClock.h"

namespace hurtle {

ManualClock::ManualClock() : now_(*DateTime::FromParts(2027, 1, 5, 10)) {}

}  // namespace hurtle
