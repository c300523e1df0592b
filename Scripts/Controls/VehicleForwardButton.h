#pragma once
/// A hold button of the driven vehicles (drives the motorised wheel forward). A finger on it or one of
/// its desktop keys holds it; every press and release is reported.
#include <string>
#include <vector>

#include "Scripts/Controls/HoldButtonInput.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class VehicleForwardButton : public hurtle::Component {
 public:
  /// true when the button is pressed, false when it is released.
  hurtle::Callback<bool> OnForwardButtonPressed;
  /// Designer: the desktop keys that hold the button too.
  std::vector<std::string> keys{"Right", "D"};

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override { _input.Enable(*this, OnForwardButtonPressed); }
  void OnDisable() override { _input.Disable(); }
  void OnFrame() override { _input.Poll(*this, keys); }

 private:
  HoldButtonInput _input;
};
