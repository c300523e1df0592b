/*
 * Guesses the kind of connection from the system's network interfaces, without sending anything.
 * Current turns the getifaddrs list into plain records, and Judge decides from those alone.
 */
#include "platform/services/InterfaceReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/core/Log.h"

namespace hurtle {

NetworkReachability InterfaceReachability::Judge(const std::vector<Interface>& interfaces) {
  bool local = false, carrier = false;
  for (const Interface& i : interfaces) {
    if (!i.up || !i.running || i.loopback || !i.routableAddress) continue;
    // Mobile links are told by name prefix; any other usable interface counts as local.
    bool mobile = i.name.starts_with("wwan") || i.name.starts_with("wwp") || i.name.starts_with("ppp");
    (mobile ? carrier : local) = true;
  }
  // Local wins when both kinds are up.
  if (local) return NetworkReachability::ReachableViaLocalNetwork;
  return carrier ? NetworkReachability::ReachableViaCarrier : NetworkReachability::NotReachable;
}

NetworkReachability InterfaceReachability::Current() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    LogOnce("reachability.getifaddrs", LogLevel::Warning,
            "reachability: the network interfaces cannot be listed; reporting not reachable");
    return NetworkReachability::NotReachable;
  }
  std::vector<Interface> interfaces;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    Interface i;
    // getifaddrs gives an entry per address, so one interface can appear several times; one usable
    // entry is enough for Judge.
    i.name = a->ifa_name ? a->ifa_name : "";
    i.up = a->ifa_flags & IFF_UP;
    i.running = a->ifa_flags & IFF_RUNNING;
    i.loopback = a->ifa_flags & IFF_LOOPBACK;
    if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
      i.routableAddress = true;
    } else if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET6) {
      const in6_addr& addr = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr;
      // A link-local address does not show a way beyond the link.
      i.routableAddress = !IN6_IS_ADDR_LINKLOCAL(&addr) && !IN6_IS_ADDR_LOOPBACK(&addr);
    }
    interfaces.push_back(std::move(i));
  }
  // The names were copied into strings, so the list can go before Judge runs.
  freeifaddrs(list);
  return Judge(interfaces);
}

}  // namespace hurtle
