#pragma once
/// The window's event queue for runs that must not hear the player: the driver and replays show a
/// window but only their commands or the file move the game. The events are drained here instead
/// of going to Input; closing the window or pressing Escape still ends the run.
namespace hurtle {
class Window;
}

class WindowEvents {
 public:
  /// Empties the queue; true when the window was closed or Escape was pressed.
  static bool DrainForQuit();
  /// Turns waiting for the display's refresh on or off (off lets a replay run ahead of time).
  static void SetVsync(hurtle::Window& window, bool on);
  /// Sleeps the calling thread (pacing a replay).
  static void SleepSeconds(double seconds);
};
