#pragma once
/// Takes a vehicle apart on demand (from a designer event): every joint on its object and active
/// descendants breaks at the next physics step, as if overloaded, so the breaks are reported, paid
/// and heard like any other.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class JointBreaker : public hurtle::Component {
 public:
  void BreakJoints();
  static void Register(hurtle::TypeRegistry& r);
};
