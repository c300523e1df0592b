#pragma once
/// The frame rate the game asks the frame loop for. The loop that presents frames (the window run
/// in app/) reads it and waits out the rest of each frame; headless runs step by their own clock.
class FrameRate {
 public:
  /// Frames per second; 0 or less means as fast as the display allows.
  static void SetTarget(int framesPerSecond);
  static int target();
  /// Real seconds one frame should last; 0 when there is no target.
  static double FrameSeconds();

 private:
  static int target_;
};
