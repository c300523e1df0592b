#pragma once
/// Starts the platform's cloud services with an environment name before the first frame. Nothing
/// waits for it: the outcome is only written to the log.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/CloudServices.h"

namespace hurtle {
class TypeRegistry;
}

class InitializeServices : public hurtle::Component {
 public:
  std::string environment = "production";  // designer

  static void Register(hurtle::TypeRegistry& r);
  void OnStart() override;
  void OnDestroy() override;

 private:
  hurtle::CloudRequestId _request = 0;
};
