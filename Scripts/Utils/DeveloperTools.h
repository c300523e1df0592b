#pragma once
/// The developer keys of a developer run (DeveloperMode): one key shows and hides the frame-time
/// overlay, another saves a screenshot of the whole scene into the pictures folder. Outside a
/// developer run the overlay stays hidden and the keys do nothing.
#include <string>

#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class FPSOverlay;
class ScreenShotMaker;

class DeveloperTools : public hurtle::Component {
 public:
  // Designer fields.
  /// The overlay to toggle; unset: the FPSOverlay on this object.
  hurtle::Ref<FPSOverlay> overlay;
  /// Key names as Input takes them.
  std::string overlayKey = "F3";
  std::string screenShotKey = "F10";

  /// The screenshot made by the last press (its object stays until the next press).
  hurtle::Ref<ScreenShotMaker> lastScreenShot;

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnFrame() override;

 private:
  void TakeScreenShot();
};
