#pragma once
/// Reachability from the machine's network interfaces (getifaddrs): reachable when an interface other
/// than loopback is up and running with an IPv4 address or an IPv6 address beyond link-local; through
/// a carrier when all such interfaces are mobile ones (wwan*, ppp*, wwp*), else through a local network.
#include <string>
#include <vector>

#include "platform/services/Reachability.h"

namespace hurtle {

class InterfaceReachability : public Reachability {
 public:
  struct Interface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    /// Has an IPv4 address or an IPv6 address that is not link-local.
    bool routableAddress = false;
  };
  NetworkReachability Current() override;
  /// The rule above, on a list of interfaces (one entry per interface and address).
  static NetworkReachability Judge(const std::vector<Interface>& interfaces);
};

}  // namespace hurtle
