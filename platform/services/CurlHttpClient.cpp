/*
 * Runs GET requests one by one on a worker thread. Get queues a request under the mutex and wakes
 * Run, which performs the transfer and posts the result to inbox_. Requests are finished by the
 * posted callbacks, which Update drains.
 */
#include "platform/services/CurlHttpClient.h"

#include "platform/core/Log.h"
#include "platform/services/CurlTransfer.h"
#include "platform/services/WebAddress.h"

namespace hurtle {

CurlHttpClient::CurlHttpClient() {
  worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss the wake-up between testing its condition and
    // going to sleep.
    stop_ = true;
  }
  ready_.notify_all();
  worker_.join();
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(std::string_view url) {
  auto request = std::make_shared<HttpRequest>(std::string(url));
  if (!WebAddress::IsHttp(url)) {
    LogOnce(fmt::format("http.refused.{}", url), LogLevel::Warning,
            fmt::format("http: refused to fetch {}: only http and https addresses", WebAddress::ForLog(url)));
    // A refusal takes the inbox too, so the caller gets the request back before it finishes.
    inbox_.Post([request] { request->Finish(0, {}, "not an http or https address"); });
    return request;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(request);
  }
  ready_.notify_one();
  return request;
}

void CurlHttpClient::Update(double) { inbox_.Drain(); }

void CurlHttpClient::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    ready_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::shared_ptr<HttpRequest> request = std::move(queue_.front());
    queue_.pop_front();
    // The transfer blocks, so the lock is released to let Get go on queueing.
    lock.unlock();
    CurlTransfer::Request transfer;
    transfer.url = request->url();  // set before the request was shared, never changed: safe to read here
    // The same flag that ends the loop aborts a running transfer, which keeps the destructor's
    // join short.
    transfer.cancel = &stop_;
    CurlTransfer::Result result = CurlTransfer::Perform(transfer);
    long status = result.answered ? result.status : 0;
    inbox_.Post([request, status, body = std::move(result.body), error = std::move(result.error)]() mutable {
      request->Finish(status, std::move(body), std::move(error));
    });
    lock.lock();
  }
}

}  // namespace hurtle
