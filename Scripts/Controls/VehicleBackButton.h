#pragma once
/// A hold button of the driven vehicles (drives the motorised wheel backwards). A finger on it or one of
/// its desktop keys holds it; every press and release is reported.
#include <string>
#include <vector>

#include "Scripts/Controls/HoldButtonInput.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class VehicleBackButton : public hurtle::Component {
 public:
  /// true when the button is pressed, false when it is released.
  hurtle::Callback<bool> OnBackButtonPressed;
  /// Designer: the desktop keys that hold the button too.
  std::vector<std::string> keys{"Left", "A"};

  static void Register(hurtle::TypeRegistry& r);
  void OnEnable() override { _input.Enable(*this, OnBackButtonPressed); }
  void OnDisable() override { _input.Disable(); }
  void OnFrame() override { _input.Poll(*this, keys); }

 private:
  HoldButtonInput _input;
};
