#pragma once
/// The start-up internet check: asks whether the machine reaches a network at all, then requests
/// the addresses one after the other until one answers. The outcome only goes to the developer log.
/// The addresses come from the setting "services.internet.addresses" (comma-separated) when it is
/// stored, else from `uris`; only http and https addresses are requested. With none to request and
/// the device online, the start-up check says that it checked nothing instead of reporting a
/// failed connection.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class InternetAccess : public hurtle::Component {
 public:
  std::vector<std::string> uris;  // designer
  hurtle::Ref<GameManager> _gameManager;

  /// Ends by calling `callback` once: true when an address answered.
  hurtle::Routine TestConnection(std::function<void(bool)> callback);
  /// Performs no check.
  bool CheckInternet() const { return false; }

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnStart() override;
};
