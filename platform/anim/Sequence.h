#pragma once
/// A handle to a sequence: tweens and pauses played one after the other on one timeline, with the
/// delay, loops and controls of any tween. A tween appended to a sequence belongs to it from then
/// on: its own handle stops being alive, and it starts when the sequence reaches it.
///
///   Sequence s = tweens.NewSequence(*this);
///   s.AppendInterval(0.8f).Append(tweens.ScaleTo(transform(), punch, 0.3f)).Append(...);
///   s.SetLoops(3);
#include "platform/anim/Tween.h"

namespace hurtle {

class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Adds `tween` after the current end. A dead handle adds nothing.
  Sequence& Append(Tween tween);
  /// Adds a pause of `seconds` after the current end.
  Sequence& AppendInterval(float seconds);
  /// Places `tween` at `seconds` from the sequence's start, beside what is already there.
  Sequence& Insert(float seconds, Tween tween);

 private:
  friend class Tweens;
  explicit Sequence(Tween t) : Tween(t) {}
};

}  // namespace hurtle
