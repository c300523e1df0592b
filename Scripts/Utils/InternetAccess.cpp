/*
 * Settles the address list at creation, then at start runs a routine that tries the addresses in
 * order and logs the outcome. The routine gives up control each frame while a request is open, so
 * the game keeps running. It reports at the first success, after the last address, or at once when
 * no network is reachable.
 */
#include "Scripts/Utils/InternetAccess.h"

#include <algorithm>
#include <memory>

#include "Scripts/AdvertisingAndBonuses/GameServiceSettings.h"
#include "Scripts/GameManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"
#include "platform/services/WebAddress.h"

using namespace hurtle;

void InternetAccess::OnCreate() {
  _gameManager = GameManager::instance;
  // Must come before OnStart, which judges and requests the list left here.
  uris = GameServiceSettings::List(GameServiceSettings::kInternetAddresses, uris);
}

void InternetAccess::OnStart() {
  // With nothing to ask, a failed connection would be untrue: say that nothing was checked. An
  // offline device is still reported as having no connection, which is true with or without addresses.
  const bool anyAddress = std::any_of(uris.begin(), uris.end(), [](const std::string& u) { return WebAddress::IsHttp(u); });
  // One usable address is enough to go on; the routine skips the unusable ones itself.
  if (!anyAddress && Services::Network().Current() != NetworkReachability::NotReachable) {
    Log::Info("[InternetAccess] - no http or https addresses configured (setting {}): the connection was not checked",
              GameServiceSettings::kInternetAddresses);
    return;
  }
  StartRoutine(TestConnection([](bool connected) {
    if (connected) Log::Info("Sucsess: Internet is ok!");
    else Log::Info("Error: No internet connection!");
  }));
}

// The callback is taken by value so that it lives in the coroutine's frame across the waits, after
// the caller's temporary is gone.
Routine InternetAccess::TestConnection(std::function<void(bool)> callback) {
  if (Services::Network().Current() == NetworkReachability::NotReachable) {
    callback(false);
    co_return;
  }
  if (uris.empty()) Log::Info("[InternetAccess] - no addresses to try (setting {})", GameServiceSettings::kInternetAddresses);
  const std::vector<std::string> addresses = uris;  // the list may be changed while the requests run
  for (const std::string& uri : addresses) {
    if (!WebAddress::IsHttp(uri)) {
      Log::Warning("[InternetAccess] - TestConnection: {} is not an http or https address; skipped", WebAddress::ForLog(uri));
      continue;
    }
    const std::shared_ptr<HttpRequest> request = Services::Http().Get(uri);
    while (!request->done()) co_await NextFrame{};
    Log::Info("[InternetAccess] - TestConnection: {}", uri);
    Log::Info("{}", request->succeeded() ? "connected!" : "not connected...");
    if (request->succeeded()) {
      callback(true);
      co_return;
    }
  }
  // Also reached when the list is empty or every entry was skipped.
  callback(false);
}

void InternetAccess::Register(TypeRegistry& r) {
  r.Register<InternetAccess>("InternetAccess").Field("uris", &InternetAccess::uris);
}
