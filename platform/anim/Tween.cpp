/*
 * Resolves each handle call to a record through the owning service, by index and generation, and
 * does nothing or returns a neutral value when none is found. Settings write straight to the
 * record. Kill, Complete and Rewind can run outside code such as setters and callbacks, so they
 * keep the service's advancing_ count raised meanwhile and sweep only after lowering it.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/TweenRecord.h"
#include "platform/anim/Tweens.h"

namespace hurtle {

Tween::Tween(Tweens& owner, std::uint32_t index, std::uint32_t generation)
    : tweens_(&owner), index_(index), generation_(generation) {}

TweenRecord* Tween::record() const {
  Tweens* t = tweens_.get();
  return t ? t->Find(index_, generation_) : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenRecord* r = record()) r->delay = std::isfinite(seconds) ? std::max(seconds, 0.f) : 0.f;
  return *this;
}

Tween& Tween::SetLoops(int loops) {
  if (TweenRecord* r = record()) r->loops = loops < 0 ? -1 : std::max(loops, 1);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRecord* r = record()) r->ease = ease;
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (TweenRecord* r = record()) r->realTime = realTime;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenRecord* r = record()) r->autoKill = autoKill;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenRecord* r = record()) r->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  TweenRecord* r = record();
  if (!r) return;
  Tweens& t = *tweens_;
  // The record is written to after the completion callback has run, so it must outlive a callback
  // that kills this same tween.
  ++t.advancing_;
  if (complete && !r->OwnerGone()) r->Complete();
  r->dead = true;
  --t.advancing_;
  t.Sweep();
}

void Tween::Complete() {
  TweenRecord* r = record();
  if (!r) return;
  Tweens& t = *tweens_;
  ++t.advancing_;
  if (r->OwnerGone()) r->dead = true;
  else r->Complete();
  --t.advancing_;
  t.Sweep();
}

void Tween::Rewind(bool includeDelay) {
  TweenRecord* r = record();
  if (!r) return;
  // Rewinding would run setters that may reach for the vanished owner, so the tween is removed
  // instead.
  if (r->OwnerGone()) {
    Kill();
    return;
  }
  Tweens& t = *tweens_;
  ++t.advancing_;
  r->Rewind(includeDelay);
  --t.advancing_;
  t.Sweep();
}

void Tween::Restart(bool includeDelay) {
  // Rewind must come first: it clears the complete flag, and Play ignores a completed record.
  Rewind(includeDelay);
  Play();
}

void Tween::Play() {
  if (TweenRecord* r = record(); r && !r->complete) r->playing = true;
}

void Tween::Pause() {
  if (TweenRecord* r = record()) r->playing = false;
}

bool Tween::isAlive() const { return record() != nullptr; }

bool Tween::isPlaying() const {
  TweenRecord* r = record();
  return r && r->playing && !r->complete;
}

double Tween::elapsed() const {
  TweenRecord* r = record();
  return r ? r->timeline : 0;
}

float Tween::progress() const {
  TweenRecord* r = record();
  if (!r) return 0;
  const double total = r->Total();
  // An infinite total gives no usable fraction, so the current run is measured instead: delay 1,
  // span 2 and timeline 6 give fmod(5, 2) / 2 = 0.5.
  if (std::isinf(total)) {
    const double span = r->Span();
    if (r->timeline < r->delay || span <= 0) return 0;
    return static_cast<float>(std::fmod(r->timeline - r->delay, span) / span);
  }
  // With no length there is nothing to divide by, so the complete flag decides.
  if (total <= 0) return r->complete ? 1.f : 0.f;
  return static_cast<float>(std::clamp(r->timeline / total, 0.0, 1.0));
}

int Tween::completedLoops() const {
  TweenRecord* r = record();
  return r ? r->CompletedLoops() : 0;
}

float Tween::duration() const {
  TweenRecord* r = record();
  return r ? static_cast<float>(r->Span()) : 0.f;
}

}  // namespace hurtle
