#include "platform/anim/TweenRecord.h"

#include <algorithm>
#include <cmath>

namespace hurtle {

namespace {
constexpr double kEndTolerance = 1e-6;
}  // namespace

double TweenRecord::Span() const {
  if (!isSequence) return std::max(duration, 0.f);
  double end = appendAt;
  for (const Item& it : items) end = std::max(end, it.at + it.tween->Total());
  return end;
}

double TweenRecord::Total() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay + Span() * loops;
}

int TweenRecord::CompletedLoops() const {
  if (timeline < delay) return 0;
  const double span = Span();
  if (span <= 0) return complete ? std::max(loops, 1) : 0;
  int done = static_cast<int>(std::floor((timeline - delay) / span + 1e-9));
  return loops < 0 ? done : std::min(done, loops);
}

void TweenRecord::Advance(double dt) {
  if (dead || complete || !playing) return;
  if (OwnerGone()) {
    dead = true;
    return;
  }
  const double total = Total();
  const double t = timeline + dt;
  // Durations are floats and frame times add up with rounding: this close to the end is the end.
  if (t + kEndTolerance < total) {
    Seek(t);
    return;
  }
  Complete();
}

void TweenRecord::Seek(double t) {
  const double total = Total();
  t = std::clamp(t, 0.0, total);
  timeline = t;
  if (t < delay) {
    // Still waiting: only a tween that has already run has a start to put back.
    if (started) ApplyRun(0, 0);
    return;
  }
  const double span = Span();
  const double active = t - delay;
  if (span <= 0) {
    ApplyRun(std::max(loops, 1) - 1, 0);
  } else if (loops >= 0 && active >= span * loops) {
    ApplyRun(loops - 1, span);
  } else {
    const int run = static_cast<int>(std::floor(active / span));
    ApplyRun(run, active - run * span);
  }
}

void TweenRecord::Complete() {
  if (dead) return;
  const double total = Total();
  if (std::isinf(total)) {
    // Endless loops: the end of the run under way.
    const double span = Span();
    const int run = timeline < delay || span <= 0 ? 0 : static_cast<int>(std::floor((timeline - delay) / span));
    timeline = delay + (run + 1) * span;
    ApplyRun(run, span);
  } else {
    Seek(total);
  }
  complete = true;
  if (autoKill) dead = true;
  // A copy: the listener may rewind, restart or kill this tween.
  if (auto done = onComplete) done();
}

void TweenRecord::Rewind(bool includeDelay) {
  if (dead) return;
  Seek(includeDelay ? 0.0 : std::min(static_cast<double>(delay), Total()));
  playing = false;
  complete = false;
}

void TweenRecord::ApplyRun(int run, double local) {
  const double span = Span();
  if (!isSequence) {
    if (!started) {
      driver->Capture();
      started = true;
    }
    const float raw = span > 0 ? static_cast<float>(std::clamp(local / span, 0.0, 1.0)) : 1.f;
    driver->Apply(raw, ApplyEase(ease, raw));
    return;
  }
  if (!started) {
    started = true;
    run_ = run;
    runTime_ = 0;
    SeekItems(0, local);
  } else if (run > run_) {
    // A new run starts from the beginning: finish the old run, put every item back, then play on.
    SeekItems(runTime_, span);
    SeekItems(span, 0);
    SeekItems(0, local);
  } else if (run < run_) {
    SeekItems(runTime_, 0);
    SeekItems(0, local);
  } else {
    SeekItems(runTime_, local);
  }
  run_ = run;
  runTime_ = local;
}

void TweenRecord::SeekItems(double from, double to) {
  if (to >= from) {
    // Forward, in order, so the latest item wins where several drive the same value.
    for (Item& it : items) {
      if (it.at > to) continue;
      TweenRecord& t = *it.tween;
      const double len = t.Total();
      const double local = std::min(to - it.at, len);
      if (local == it.last || t.OwnerGone()) continue;
      const bool finishing = it.last < len && local >= len;
      t.Seek(local);
      it.last = local;
      if (finishing)
        if (auto done = t.onComplete) done();
    }
  } else {
    // Backward, in reverse order, so the first item's start is what remains.
    for (auto i = items.rbegin(); i != items.rend(); ++i) {
      Item& it = *i;
      if (it.last < 0) continue;
      TweenRecord& t = *it.tween;
      const double local = std::clamp(to - it.at, 0.0, t.Total());
      if (local == it.last || t.OwnerGone()) continue;
      t.Seek(local);
      it.last = local;
    }
  }
}

}  // namespace hurtle
