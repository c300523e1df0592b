#pragma once
/// Everything game code can read from Input at one moment, and the events that lead from one such
/// state to the next. The window game records this way: after the window's events are pumped and
/// before the frame runs, the difference from the last settled state becomes the frame's events,
/// so a replay feeds Input exactly what the game saw, whatever order SDL delivered things in.
#include <array>
#include <cstdint>
#include <vector>

#include "app/InputEvent.h"
#include "platform/core/Math.h"

namespace hurtle {
class Input;
}

class InputSnapshot {
 public:
  static InputSnapshot Capture(const hurtle::Input& input);
  /// The state once the frame's transitions have cleared, as Input's end of frame leaves it.
  InputSnapshot Settled() const;
  /// Events that take an Input in the settled state `from` to this state. Game code sees
  /// controllers only by their place in the list, so the events name them by ids of the replay's
  /// own, which this call gives to this state's controllers (a controller unplugged from the middle
  /// of the list is told apart from the others by the buttons it holds).
  std::vector<InputEvent> EventsFrom(const InputSnapshot& from);

 private:
  struct Finger {
    int id = 0;
    hurtle::Vec2 position, start;
    bool began = false, ended = false;
    bool operator==(const Finger&) const = default;
  };
  struct Pad {
    int id = -1;  // the replay's id; not part of what the game sees
    std::uint32_t held = 0, pressed = 0;
    std::array<float, 6> axes{};
    bool operator==(const Pad& o) const { return held == o.held && pressed == o.pressed && axes == o.axes; }
  };
  /// Which controller of `from` each of this state's controllers is (-1: plugged in this frame).
  std::vector<int> MatchPads(const InputSnapshot& from) const;
  int width_ = 0, height_ = 0;
  hurtle::Vec2 mouse_;
  std::vector<Finger> fingers_;
  std::array<std::uint8_t, 512> keys_{};  // bit 0 held, bit 1 went down, bit 2 went up this frame
  std::vector<Pad> pads_;
  bool focused_ = true, focusChanged_ = false;  // changed: lost or gained this frame
  int nextPadId_ = 0;  // not part of what the game sees either
  friend bool operator==(const InputSnapshot& a, const InputSnapshot& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.mouse_ == b.mouse_ && a.fingers_ == b.fingers_ &&
           a.keys_ == b.keys_ && a.pads_ == b.pads_ && a.focused_ == b.focused_ &&
           a.focusChanged_ == b.focusChanged_;
  }
};
