#pragma once
/// A control's hint in the words of the device in use: the mouse and keys while no controller is
/// plugged in, the controller's buttons and sticks while one is. The hint steps aside (its label
/// is switched off) once a push is under way, and comes back for the next one.
#include <string>

#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}

class DeviceHint : public hurtle::Component {
 public:
  // Designer fields.
  std::string keyboardText;
  std::string controllerText;
  bool hideOncePushed = true;

  /// The text for a player with (or without) a controller.
  const std::string& TextFor(bool controller) const { return controller ? controllerText : keyboardText; }

  static void Register(hurtle::TypeRegistry& r);
  void OnFrame() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _launched = false;  ///< a push is under way: launched and not yet restarted
  int _launchListener = -1;
};
