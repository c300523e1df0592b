#pragma once
/// What a single tween changes: reads its start value when it first runs and writes the value for a
/// progress. Internal to the tween system; game code builds drivers through Tweens.
#include <functional>
#include <memory>

#include "platform/core/Math.h"

namespace hurtle {

class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  /// Reads the start value; called once, when the tween first runs (after its delay).
  virtual void Capture() = 0;
  /// Writes the value at `raw` progress 0..1 of one loop; `eased` is the same after the easing.
  /// At raw 0 the start value and at raw 1 the end value are written exactly.
  virtual void Apply(float raw, float eased) = 0;

  /// Getter and setter tween from the captured value to `end`.
  template <class T>
  static std::unique_ptr<TweenDriver> Value(std::function<T()> get, std::function<void(T)> set, T end);
  /// Elastic shake: start + punch * PunchOffset(raw); ends exactly on the start value.
  template <class T>
  static std::unique_ptr<TweenDriver> Punch(std::function<T()> get, std::function<void(T)> set, T punch, int vibrato,
                                            float elasticity);

  /// The punch's offset in -1..1 at progress `t`: `vibrato` full swings whose size falls off
  /// linearly; the swings away from the punch direction are `elasticity` (0..1) times as large.
  /// 0 at t = 0 and at t = 1.
  static float PunchOffset(float t, int vibrato, float elasticity);
};

}  // namespace hurtle
