#pragma once
/// Cloud start with a chosen outcome (success by default), delivered at the next update; records the
/// environment names it was started with.
#include <map>
#include <vector>

#include "platform/services/CloudServices.h"

namespace hurtle {

class ScriptedCloudServices : public CloudServices {
 public:
  void SetResult(CloudResult result) { result_ = std::move(result); }
  const std::vector<std::string>& environments() const { return environments_; }

  CloudRequestId Start(std::string_view environment, Done onDone) override;
  void Forget(CloudRequestId id) override { waiting_.erase(id); }
  void Update(double realSeconds) override;

 private:
  CloudResult result_{true, {}};
  std::map<CloudRequestId, std::pair<Done, CloudResult>> waiting_;
  std::vector<std::string> environments_;
  CloudRequestId lastId_ = 0;
};

}  // namespace hurtle
