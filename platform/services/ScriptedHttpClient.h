#pragma once
/// HTTP with chosen answers per address, for tests and the driver. An address without an answer gets
/// the default one, a connection error. Each request finishes after its answer's `frames` updates.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/HttpClient.h"

namespace hurtle {

class ScriptedHttpClient : public HttpClient {
 public:
  struct Answer {
    /// 0: no answer (a connection error).
    long status = 0;
    std::string body;
    int frames = 1;
  };
  void SetAnswer(const std::string& url, Answer answer) { answers_[url] = std::move(answer); }
  void SetDefaultAnswer(Answer answer) { default_ = std::move(answer); }
  /// Every address asked for, in order.
  const std::vector<std::string>& requested() const { return requested_; }

  std::shared_ptr<HttpRequest> Get(std::string_view url) override;
  void Update(double realSeconds) override;

 private:
  struct Pending {
    std::shared_ptr<HttpRequest> request;
    Answer answer;
  };
  std::map<std::string, Answer, std::less<>> answers_;
  Answer default_{0, {}, 1};
  std::vector<Pending> pending_;
  std::vector<std::string> requested_;
};

}  // namespace hurtle
