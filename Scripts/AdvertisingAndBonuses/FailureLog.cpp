/*
 * The kind alone decides: a known kind is dropped even with another level or text.
 */
#include "Scripts/AdvertisingAndBonuses/FailureLog.h"

bool FailureLog::Write(std::string_view kind, hurtle::LogLevel level, std::string_view text) {
  // The set's transparent comparison lets this look up the view directly; a string is built only
  // for a new kind.
  if (seen_.find(kind) != seen_.end()) return false;
  seen_.emplace(kind);
  hurtle::Log::Write(level, text);
  return true;
}
