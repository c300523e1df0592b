/*
 * Start stores each callback with the result set at that moment, so a later SetResult does not
 * change it; Update delivers in id order.
 */
#include "platform/services/ScriptedCloudServices.h"

namespace hurtle {

CloudRequestId ScriptedCloudServices::Start(std::string_view environment, Done onDone) {
  environments_.emplace_back(environment);
  waiting_.emplace(++lastId_, std::make_pair(std::move(onDone), result_));
  return lastId_;
}

void ScriptedCloudServices::Update(double) {
  std::vector<CloudRequestId> due;
  // The ids are copied first because callbacks may call Start or Forget; a new start waits for the
  // next update.
  for (const auto& entry : waiting_) due.push_back(entry.first);
  for (CloudRequestId id : due) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;  // forgotten by an earlier callback
    auto [done, result] = std::move(it->second);
    waiting_.erase(it);
    if (done) done(result);
  }
}

}  // namespace hurtle
