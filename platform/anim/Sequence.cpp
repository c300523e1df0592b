/*
 * Builds a sequence's timeline by detaching tweens from their service and storing each as an item
 * with a start time; Append is an Insert at the current end.
 */
#include "platform/anim/Sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/TweenRecord.h"
#include "platform/anim/Tweens.h"

namespace hurtle {

Sequence& Sequence::Append(Tween tween) {
  TweenRecord* seq = record();
  if (seq) Insert(static_cast<float>(seq->Span()), tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Span() counts appendAt, so a pause lengthens the sequence even with nothing after it: 0.5 s on
  // a 0.3 s span puts the next Append at 0.8.
  if (TweenRecord* seq = record(); seq && std::isfinite(seconds))
    seq->appendAt = static_cast<float>(seq->Span()) + std::max(seconds, 0.f);
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  TweenRecord* seq = record();
  if (!seq || tween.tweens_ != tweens_ || tween.record() == seq) return *this;
  std::unique_ptr<TweenRecord> child = tweens_->Detach(tween.index_, tween.generation_);
  if (!child) return *this;
  // An endless tween would never let the sequence end; inside a sequence it runs once.
  if (child->loops < 0) child->loops = 1;
  seq->items.push_back({std::isfinite(seconds) ? std::max(seconds, 0.f) : 0.f, std::move(child), -1});
  return *this;
}

}  // namespace hurtle
