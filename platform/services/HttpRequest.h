#pragma once
/// One HTTP GET, polled by the game frame by frame:
///   auto request = Services::Http().Get(url);
///   auto done = [request] { return request->done(); };
///   co_await Until(done);
/// It changes only on the main thread, inside Services::Pump. Shared between the game and the client,
/// so either may let go of it first.
#include <string>

namespace hurtle {

enum class HttpOutcome {
  InProgress,
  /// An answer with a status below 400.
  Succeeded,
  /// No answer: refused, unreachable, timed out, not an http(s) address.
  ConnectionError,
  /// An answer with a status of 400 or more.
  HttpError,
};

class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool done() const { return outcome_ != HttpOutcome::InProgress; }
  HttpOutcome outcome() const { return outcome_; }
  bool succeeded() const { return outcome_ == HttpOutcome::Succeeded; }
  /// The HTTP status; 0 without an answer.
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  /// Why a connection error happened.
  const std::string& error() const { return error_; }

  /// For HttpClient implementations, on the main thread: records the result of the transfer.
  /// A status of 0 means no answer came.
  void Finish(long status, std::string body, std::string error);

 private:
  std::string url_;
  HttpOutcome outcome_ = HttpOutcome::InProgress;
  long status_ = 0;
  std::string body_;
  std::string error_;
};

}  // namespace hurtle
