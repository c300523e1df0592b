#pragma once
/// Whether the machine can reach a network at all (not whether a given server answers). Main thread.
namespace hurtle {

enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalNetwork };

class Reachability {
 public:
  virtual ~Reachability() = default;
  virtual NetworkReachability Current() = 0;
};

}  // namespace hurtle
