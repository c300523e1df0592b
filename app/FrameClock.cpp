/*
 * Reads the source on construction; source_ must stay declared before now_.
 */
#include "app/FrameClock.h"

FrameClock::FrameClock(std::unique_ptr<hurtle::Clock> source) : source_(std::move(source)), now_(source_->Now()) {}
