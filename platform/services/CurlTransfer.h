#pragma once
/// One blocking HTTP transfer with curl, for worker threads only. Private to platform/services.
/// Only http and https are spoken, also across redirects; the body is capped; a set `cancel` flag
/// ends a transfer in progress within a fraction of a second.
#include <atomic>
#include <cstddef>
#include <string>

namespace hurtle {

class CurlTransfer {
 public:
  struct Request {
    std::string url;
    /// Empty: GET. Otherwise POSTed with `contentType`.
    std::string postBody;
    std::string contentType = "application/json";
    long connectTimeoutSeconds = 10;
    long timeoutSeconds = 30;
    std::size_t maxBodyBytes = 4 << 20;
    const std::atomic<bool>* cancel = nullptr;
  };
  struct Result {
    /// False when no HTTP answer came (refused, unreachable, timed out, cancelled, too large).
    bool answered = false;
    long status = 0;
    std::string body;
    std::string error;
  };
  static Result Perform(const Request& request);
};

}  // namespace hurtle
