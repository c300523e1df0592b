#pragma once
/// GET with curl on one worker thread, one request after another. Only http and https addresses are
/// fetched (others end as a connection error with a log line); redirects are followed up to 5 times,
/// within http and https; an answer larger than 4 MiB is a connection error; a request gives up after
/// 10 s without a connection or 30 s in all. Proxies from the environment apply.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/services/HttpClient.h"
#include "platform/services/MainThreadInbox.h"

namespace hurtle {

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  /// Cancels the transfer in progress and drops the queued ones.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<HttpRequest> Get(std::string_view url) override;
  void Update(double realSeconds) override;

 private:
  void Run();

  MainThreadInbox inbox_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::shared_ptr<HttpRequest>> queue_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace hurtle
