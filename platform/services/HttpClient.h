#pragma once
/// HTTP GET requests that never block the frame.
#include <memory>
#include <string_view>

#include "platform/services/HttpRequest.h"

namespace hurtle {

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  /// Starts a GET; the request is done at a later Update at the earliest, never at once.
  virtual std::shared_ptr<HttpRequest> Get(std::string_view url) = 0;
  /// Main thread, once a frame: finishes the requests whose transfer ended.
  virtual void Update(double /*realSeconds*/) {}
};

}  // namespace hurtle
