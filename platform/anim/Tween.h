#pragma once
/// A handle to a tween or sequence (a weak one: copying it copies the handle). Once the tween has
/// been killed, removed on completing (the default) or has lost its owner, the handle reads as not
/// alive and every call on it does nothing, so game code may keep handles in fields and kill them
/// blindly. Settings apply from the next frame on; set them right after creating the tween.
///
///   tweens.ScaleTo(transform(), {2.8f, 2.8f, 1}, 0.3f).SetDelay(0.8f).SetLoops(3);
#include <cstdint>
#include <functional>

#include "platform/anim/Ease.h"
#include "platform/core/Object.h"

namespace hurtle {

class Tweens;
class TweenRecord;

class Tween {
 public:
  Tween() = default;

  /// Seconds of waiting before the first run (only the first run waits).
  Tween& SetDelay(float seconds);
  /// Number of runs, each from the start; -1 repeats for ever. 0 counts as 1.
  Tween& SetLoops(int loops);
  Tween& SetEase(Ease ease);
  /// Advance with unscaled (real) frame time, so the tween runs on at time scale 0.
  Tween& SetRealTime(bool realTime = true);
  /// Whether the tween is removed when it completes (default true). One that stays can be rewound
  /// and restarted after completing.
  Tween& SetAutoKill(bool autoKill);
  /// Called once when the tween completes (also by Kill(true) and Complete()).
  Tween& OnComplete(std::function<void()> fn);

  /// Stops and removes the tween; with `complete` it first jumps to its end and calls OnComplete.
  void Kill(bool complete = false);
  /// Jumps to the end (of the current run for endless loops) and calls OnComplete.
  void Complete();
  /// Back to the start values (before the delay when `includeDelay`); the tween then waits, paused.
  void Rewind(bool includeDelay = true);
  /// Rewinds and plays again.
  void Restart(bool includeDelay = true);
  void Play();
  void Pause();

  bool isAlive() const;
  bool isPlaying() const;
  /// Seconds since the start, delay included.
  double elapsed() const;
  /// Position over the whole tween 0..1 (delay and every run included); over the current run for
  /// endless loops.
  float progress() const;
  int completedLoops() const;
  /// Length of one run in seconds.
  float duration() const;

  explicit operator bool() const { return isAlive(); }

 private:
  friend class Tweens;
  friend class Sequence;
  Tween(Tweens& owner, std::uint32_t index, std::uint32_t generation);
  TweenRecord* record() const;

  Ref<Tweens> tweens_;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace hurtle
