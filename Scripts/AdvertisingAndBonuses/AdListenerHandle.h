#pragma once
/// A component's registration with the ad service: added with Listen, removed when the handle goes
/// (with its component), so outcomes that arrive later fall on the floor. Main thread.
#include "platform/services/AdService.h"

class AdListenerHandle {
 public:
  AdListenerHandle() = default;
  ~AdListenerHandle();
  AdListenerHandle(const AdListenerHandle&) = delete;
  AdListenerHandle& operator=(const AdListenerHandle&) = delete;

  /// Registers `listener` with the installed ad service, replacing an earlier one.
  void Listen(hurtle::AdListener listener);
  /// 0 until Listen.
  hurtle::AdListenerId id() const { return id_; }

 private:
  hurtle::AdListenerId id_ = 0;
};
