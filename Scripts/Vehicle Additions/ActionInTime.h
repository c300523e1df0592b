#pragma once
/// Runs a designer event a fixed time after each launch (the vehicles use it to take themselves
/// apart). A restart announcement starts nothing and cancels nothing.
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/data/DesignerEvent.h"

namespace hurtle {
class TypeRegistry;
}

class ActionInTime : public hurtle::Component {
 public:
  float _timeToAction = 2;  // game seconds after the launch
  hurtle::DesignerEvent OnTimer;

  void StartTimerToAction(bool fireButtonReleased, float fillAmount);

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override;
  void OnDisable() override;

 private:
  hurtle::Routine InvokeAfter(float seconds);
  hurtle::CallbackId _fireListener = 0;
};
