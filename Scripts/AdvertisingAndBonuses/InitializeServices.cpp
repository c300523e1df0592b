/*
 * Sends one start request and keeps its id for as long as the component lives, so that OnDestroy
 * can withdraw it. Failures arrive in two ways, as an unsuccessful result in the callback or as an
 * exception from the call itself, and both end as log lines.
 */
#include "Scripts/AdvertisingAndBonuses/InitializeServices.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Services.h"

using namespace hurtle;

void InitializeServices::OnStart() {
  try {
    _request = Services::Cloud().Start(environment, [](const CloudResult& result) {
      if (result.succeeded) Log::Info("Services initialized");
      else Log::Error("Services failed to initialize: {}", result.error);
    });
  } catch (const std::exception& e) {
    // When the call throws, _request keeps its 0, so OnDestroy has nothing to forget.
    Log::Error("Services could not be started: {}", e.what());
  }
}

void InitializeServices::OnDestroy() {
  // A start still under way must not call back into a component that is gone.
  if (_request && Services::installed()) Services::Cloud().Forget(_request);
  // Zero means no request, so a repeated call would not forget the same id twice.
  _request = 0;
}

void InitializeServices::Register(TypeRegistry& r) {
  r.Register<InitializeServices>("InitializeServices").Field("environment", &InitializeServices::environment);
}
