#pragma once
/// Makes an offer's picture bounce: the animator trigger "Bouncing" fires `_startDelay` seconds
/// after the component is enabled and then every `_showFrequency` seconds (plus one frame).
#include "platform/core/Component.h"

namespace hurtle {
class Animator;
class TypeRegistry;
}  // namespace hurtle

class RewardedMenuAnimator : public hurtle::Component {
 public:
  hurtle::Ref<hurtle::Animator> _animator;  // designer
  float _showFrequency = 5;                 // designer, seconds between bounces
  float _startDelay = 1;                    // designer, seconds to the first bounce
  float _currentDelay = 0;
  bool _canStart = true;
  bool _canShow = false;

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
};
