#pragma once
/// Checks for addresses that leave the game (browser, HTTP requests, the analytics endpoint).
#include <string>
#include <string_view>

namespace hurtle {

class WebAddress {
 public:
  /// True for "http://host..." or "https://host..." (scheme in any case) with a non-empty host, as
  /// curl's URL parser reads it, and no spaces, control characters or backslashes (which a browser
  /// and curl read as different hosts). Everything else (file:, javascript:, mailto:, a bare path) is false.
  static bool IsHttp(std::string_view address);
  /// "scheme://host[:port]" only, as curl's URL parser reads them, for log lines: paths, queries and user
  /// names may carry secrets.
  static std::string ForLog(std::string_view address);
};

}  // namespace hurtle
