/*
 * Get copies the answer when asked, so a later SetAnswer leaves a pending request unchanged;
 * Update counts its frames down and finishes it.
 */
#include "platform/services/ScriptedHttpClient.h"

namespace hurtle {

std::shared_ptr<HttpRequest> ScriptedHttpClient::Get(std::string_view url) {
  requested_.emplace_back(url);
  auto request = std::make_shared<HttpRequest>(std::string(url));
  auto it = answers_.find(url);
  pending_.push_back({request, it != answers_.end() ? it->second : default_});
  return request;
}

void ScriptedHttpClient::Update(double) {
  for (auto it = pending_.begin(); it != pending_.end();) {
    // With 3 frames the request finishes on the third update; 1 and 0 both finish on the first.
    if (--it->answer.frames > 0) {
      ++it;
      continue;
    }
    Answer& a = it->answer;
    it->request->Finish(a.status, a.body, a.status == 0 ? "scripted connection error" : "");
    it = pending_.erase(it);
  }
}

}  // namespace hurtle
