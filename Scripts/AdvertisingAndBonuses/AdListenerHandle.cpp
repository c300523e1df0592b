/*
 * Keeps at most one registration with the ad service: a new one replaces the last, and destruction
 * removes it.
 */
#include "Scripts/AdvertisingAndBonuses/AdListenerHandle.h"

#include "platform/services/Services.h"

using namespace hurtle;

AdListenerHandle::~AdListenerHandle() {
  if (id_ && Services::installed()) Services::Ads().RemoveListener(id_);
}

void AdListenerHandle::Listen(AdListener listener) {
  if (id_) Services::Ads().RemoveListener(id_);
  id_ = Services::Ads().AddListener(std::move(listener));
}
