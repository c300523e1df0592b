#pragma once
/// Frame-time overlay for developers: the smoothed frame time, the frame rate and the lowest and
/// highest rate of the last ResetMax seconds, as a faint label near the top of the screen. An
/// interface element: it draws in the interface pass of the canvas it sits under.
#include <string>

#include "platform/ui/Graphic.h"

namespace hurtle {
class TypeRegistry;
}

class FPSOverlay : public hurtle::Graphic {
 public:
  /// Game seconds between resets of minFps and maxFps.
  static inline float ResetMax = 10;

  /// Frame time in real seconds, smoothed exponentially (time scale ignored).
  float deltaTime = 0;
  float minFps = 60;
  float maxFps = 60;
  /// Game seconds until minFps and maxFps go back to 60.
  float checkFpsResetTimer = ResetMax;

  FPSOverlay();

  /// "16.7 ms (60 fps) min:58 max:61".
  static std::string FormatLabel(float milliseconds, float fps, float minFps, float maxFps);
  /// The text of the last interface pass.
  const std::string& label() const { return label_; }

  static void Register(hurtle::TypeRegistry& r);
  void OnFrame() override;
  /// Updates minFps, maxFps and the reset timer, then draws the label at (950, 10) screen pixels
  /// from the top-left corner (further left where it would not fit), screen height × 2 / 50 pixels
  /// high.
  void DrawUi(hurtle::Painter& painter, const hurtle::UiDrawContext& ctx) override;

 private:
  std::string label_;
};
