#pragma once
/// There is no cloud on the desktop: each start runs on a worker thread, succeeds for any non-empty
/// environment name (an empty one fails), and is reported back on the main thread. Main thread API.
#include <map>
#include <thread>
#include <vector>

#include "platform/services/CloudServices.h"
#include "platform/services/MainThreadInbox.h"

namespace hurtle {

class LocalCloudServices : public CloudServices {
 public:
  LocalCloudServices() = default;
  /// Waits for the workers; outcomes not yet delivered are dropped.
  ~LocalCloudServices() override;
  LocalCloudServices(const LocalCloudServices&) = delete;
  LocalCloudServices& operator=(const LocalCloudServices&) = delete;

  CloudRequestId Start(std::string_view environment, Done onDone) override;
  void Forget(CloudRequestId id) override { waiting_.erase(id); }
  void Update(double realSeconds) override;

 private:
  MainThreadInbox inbox_;
  std::map<CloudRequestId, Done> waiting_;
  std::vector<std::thread> workers_;
  CloudRequestId lastId_ = 0;
};

}  // namespace hurtle
