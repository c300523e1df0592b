#pragma once
/// Raises and lowers a spike through its animator a moment after a designer event starts it; the
/// animator's state graph plays the showing and hiding from the two bools.
#include "Scripts/Interfaces/IResetable.h"
#include "platform/core/Component.h"

namespace hurtle {
class Animator;
class TypeRegistry;
}  // namespace hurtle

class Spike : public hurtle::Component, public Interfaces::IResetable {
 public:
  /// Designer: seconds between StartSpike and the animation.
  float _startDelay = 0.3f;
  /// The animator on the spike's own object, taken on creation.
  hurtle::Ref<hurtle::Animator> _animator;

  void StartSpike();
  /// Both animator bools back to false.
  void Reset() override;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;

 private:
  void StopAnimatorFlags();
  hurtle::Routine ShowAfterDelay();
};
