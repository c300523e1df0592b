#pragma once
/// Reads SDL's event queue and feeds Input. Used only in a windowed run (SDL video initialised by
/// Window); headless runs feed Input directly.
///
/// SDL turns touches into mouse events and can turn the mouse into touches; each press is counted
/// once: synthetic mouse events from touches and synthetic touches from the mouse are dropped.
/// Window coordinates are converted to drawing pixels (high-DPI) with y up.
#include <functional>

namespace hurtle {

class Input;

class SdlEventPump {
 public:
  /// `input` must outlive the pump.
  explicit SdlEventPump(Input& input);
  ~SdlEventPump();
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  /// Handles every pending event. Returns false once the user asked to close the window.
  bool Pump();
  bool quitRequested() const { return quit_; }

 private:
  Input& input_;
  bool quit_ = false;
};

}  // namespace hurtle
