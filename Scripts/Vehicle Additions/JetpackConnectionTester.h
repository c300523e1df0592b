#pragma once
/// Reports that a joint holding a jetpack broke.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class JetpackConnectionTester : public hurtle::Component {
 public:
  hurtle::Callback<> OnJointsDestroyed;
  static void Register(hurtle::TypeRegistry& r);
  void OnJointBreak(hurtle::Joint&) override { OnJointsDestroyed.Invoke(); }
};
