#pragma once
/// A placeholder for a later connection ping: nothing reads or writes its fields yet.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class PingTest : public hurtle::Component {
 public:
  float _pingPause = 1;  // designer
  bool IsConnected = false;

  static void Register(hurtle::TypeRegistry& r);
};
