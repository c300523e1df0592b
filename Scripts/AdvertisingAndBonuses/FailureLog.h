#pragma once
/// Failures of the outside services are logged the first time each kind happens in the life of the
/// component that saw it, so an offline machine or an ad network without fill does not write the
/// same line at every push. Main thread.
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

class FailureLog {
 public:
  /// Writes `text` at `level` the first time `kind` is seen; true when it wrote.
  bool Write(std::string_view kind, hurtle::LogLevel level, std::string_view text);
  bool Warn(std::string_view kind, std::string_view text) { return Write(kind, hurtle::LogLevel::Warning, text); }

 private:
  std::set<std::string, std::less<>> seen_;
};
