#include "platform/services/LocalCloudServices.h"

namespace hurtle {

LocalCloudServices::~LocalCloudServices() {
  for (auto& w : workers_) w.join();
}

CloudRequestId LocalCloudServices::Start(std::string_view environment, Done onDone) {
  CloudRequestId id = ++lastId_;
  waiting_.emplace(id, std::move(onDone));
  workers_.emplace_back([this, id, env = std::string(environment)] {
    CloudResult result;
    result.succeeded = !env.empty();
    if (!result.succeeded) result.error = "the environment name is empty";
    inbox_.Post([this, id, result] {
      auto it = waiting_.find(id);
      if (it == waiting_.end()) return;
      Done done = std::move(it->second);
      waiting_.erase(it);
      if (done) done(result);
    });
  });
  return id;
}

void LocalCloudServices::Update(double) {
  inbox_.Drain();
  // Workers that have posted are done or about to be; join the finished ones so the list stays short.
  if (waiting_.empty() && !workers_.empty()) {
    for (auto& w : workers_) w.join();
    workers_.clear();
  }
}

}  // namespace hurtle
