#pragma once
/// Reachability set by a test or the driver; online (local network) by default.
#include "platform/services/Reachability.h"

namespace hurtle {

class ScriptedReachability : public Reachability {
 public:
  void Set(NetworkReachability value) { value_ = value; }
  NetworkReachability Current() override { return value_; }

 private:
  NetworkReachability value_ = NetworkReachability::ReachableViaLocalNetwork;
};

}  // namespace hurtle
