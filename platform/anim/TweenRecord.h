#pragma once
/// The state of one tween or sequence: its settings, its timeline and what it drives. Owned by the
/// Tweens service (or by the sequence it was appended to); game code holds Tween handles instead.
///
/// Timeline: `delay` seconds of waiting, then `loops` runs of `Span()` seconds each (every run from
/// the start). A sequence's span is the end of its last item; its items are nested records placed at
/// a time on the sequence's own run.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/anim/Ease.h"
#include "platform/anim/TweenDriver.h"
#include "platform/core/Object.h"

namespace hurtle {

class TweenRecord {
 public:
  struct Item {
    float at = 0;
    std::unique_ptr<TweenRecord> tween;
    double last = -1;  // where the item was last put on its own timeline; -1: not reached yet
  };

  // Settings.
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: for ever
  Ease ease = kDefaultEase;
  bool realTime = false;
  bool autoKill = true;
  std::function<void()> onComplete;
  Ref<Object> owner;  // the tween dies quietly when this is gone
  bool hasOwner = false;
  std::unique_ptr<TweenDriver> driver;  // tweens
  bool isSequence = false;
  std::vector<Item> items;  // sequences
  float appendAt = 0;        // where Append puts the next item

  // State.
  double timeline = 0;  // seconds since the start, delay included
  bool playing = true;
  bool complete = false;
  bool dead = false;
  bool started = false;  // the driver has captured its start (or the sequence has begun)
  std::int64_t bornFrame = -1;

  /// One run, without delay and loops.
  double Span() const;
  /// Delay plus every run; infinity for endless loops.
  double Total() const;
  /// Runs finished so far.
  int CompletedLoops() const;
  bool OwnerGone() const { return hasOwner && !owner; }

  /// Moves the timeline by `dt` seconds and applies the values. Fires onComplete when the end is
  /// reached (and marks the record dead when it kills itself on completion).
  void Advance(double dt);
  /// Puts the timeline at `t` (clamped to 0..Total) and applies the values there.
  void Seek(double t);
  /// Jumps to the end (of the current run for endless loops) and fires onComplete.
  void Complete();
  /// Back to the start (before or after the delay), values included; the tween waits paused.
  void Rewind(bool includeDelay);

 private:
  void ApplyRun(int run, double local);
  void SeekItems(double from, double to);
  double runTime_ = 0;  // position inside the current run, for sequences
  int run_ = 0;
};

}  // namespace hurtle
