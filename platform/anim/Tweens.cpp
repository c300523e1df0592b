/*
 * Keeps a scene's tweens in numbered slots and moves them once per late frame. The creating calls
 * wrap a getter and a setter in a driver, put it in a record and hand back a handle made of a slot
 * number and a generation; Find turns such a handle back into the record, or nullptr when it is
 * stale. Emptied slots are reused through a free list. Passes over the slots raise a counter, and
 * Sweep frees dead records only when that counter is back at zero.
 */
#include "platform/anim/Tweens.h"

#include <cmath>

#include "platform/anim/TweenDriver.h"
#include "platform/anim/TweenRecord.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace hurtle {

Tweens::Tweens(Scene& scene) : scene_(scene) {}
Tweens::~Tweens() = default;

Tweens& Tweens::Of(Scene& scene) {
  if (Tweens* t = scene.GetService<Tweens>()) return *t;
  auto service = std::make_unique<Tweens>(scene);
  // Taken before the move, since `service` is empty once it has been handed to the scene.
  Tweens& ref = *service;
  scene.AddService(std::move(service));
  return ref;
}

Tween Tweens::To(Object& owner, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return Add(owner, TweenDriver::Value<float>(std::move(get), std::move(set), end), duration);
}
Tween Tweens::To(Object& owner, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return Add(owner, TweenDriver::Value<Vec2>(std::move(get), std::move(set), end), duration);
}
Tween Tweens::To(Object& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return Add(owner, TweenDriver::Value<Vec3>(std::move(get), std::move(set), end), duration);
}
Tween Tweens::To(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return Add(owner, TweenDriver::Value<Color>(std::move(get), std::move(set), end), duration);
}

// The transform lives as long as its object, which owns these tweens: the captured reference is
// only used while the owner is alive.
Tween Tweens::MoveTo(Transform& t, Vec3 end, float duration) {
  return To(t.object(), [&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, end, duration);
}
Tween Tweens::ScaleTo(Transform& t, Vec3 end, float duration) {
  return To(t.object(), [&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, end, duration);
}
Tween Tweens::RotateTo(Transform& t, float degrees, float duration) {
  return To(t.object(), [&t] { return t.localAngle(); }, [&t](float v) { t.SetLocalAngle(v); }, degrees, duration);
}

Tween Tweens::PunchRotation(Transform& t, float degrees, float duration, int vibrato, float elasticity) {
  return Add(t.object(),
             TweenDriver::Punch<float>([&t] { return t.localAngle(); }, [&t](float v) { t.SetLocalAngle(v); }, degrees,
                                       vibrato, elasticity),
             duration);
}
Tween Tweens::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Add(t.object(),
             TweenDriver::Punch<Vec3>([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, punch,
                                      vibrato, elasticity),
             duration);
}

Sequence Tweens::NewSequence(Object& owner) {
  auto rec = std::make_unique<TweenRecord>();
  rec->isSequence = true;
  rec->ease = Ease::Linear;  // a sequence's timeline is plain; its tweens bring their own easing
  rec->owner = &owner;
  rec->hasOwner = true;
  return Sequence(AddRecord(std::move(rec)));
}

Tween Tweens::Add(Object& owner, std::unique_ptr<TweenDriver> driver, float duration) {
  auto rec = std::make_unique<TweenRecord>();
  rec->driver = std::move(driver);
  // NaN and infinity become 0, and so does a negative duration: -2 gives 0. The finite test is
  // needed because std::max(NaN, 0) would return the NaN.
  rec->duration = std::isfinite(duration) ? std::max(duration, 0.f) : 0.f;
  rec->owner = &owner;
  rec->hasOwner = true;
  return AddRecord(std::move(rec));
}

// Stamps the record with the current frame, so that Advance passes over it until a later one, then
// puts it in the most recently freed slot or, with none free, in a new one at the end.
Tween Tweens::AddRecord(std::unique_ptr<TweenRecord> rec) {
  rec->bornFrame = scene_.time().frameCount();
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].record = std::move(rec);
  // Handles number the slots from 1, and Find turns index 0 away. The first slot ever made gives
  // index 1, generation 1.
  return Tween(*this, index + 1, slots_[index].generation);
}

// Takes the handle's index, which is one above the slot's. A handle whose slot was released, and
// perhaps filled again, fails on the generation. A dead record still waiting for Sweep counts as
// gone too.
TweenRecord* Tweens::Find(std::uint32_t index, std::uint32_t generation) const {
  if (index == 0 || index > slots_.size()) return nullptr;
  const Slot& s = slots_[index - 1];
  if (s.generation != generation || !s.record || s.record->dead) return nullptr;
  return s.record.get();
}

std::unique_ptr<TweenRecord> Tweens::Detach(std::uint32_t index, std::uint32_t generation) {
  if (!Find(index, generation)) return nullptr;
  // The record has to leave the slot before Release, which would destroy it. Release then raises
  // the generation, so the old handle no longer finds anything.
  std::unique_ptr<TweenRecord> rec = std::move(slots_[index - 1].record);
  Release(index - 1);
  return rec;
}

// Takes the slot's own number, counted from 0, unlike Find and Detach. Raising the generation is
// what makes old handles stale: after slot 2 goes from generation 1 to 2, Find(3, 1) returns
// nullptr.
void Tweens::Release(std::uint32_t index) {
  Slot& s = slots_[index];
  s.record.reset();
  ++s.generation;
  free_.push_back(index);
}

void Tweens::RewindAll(bool includeDelay) {
  // While the counter is raised, a nested pass can mark records dead but its Sweep returns early,
  // so it frees nothing under this loop.
  ++advancing_;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Looked up afresh each round, because slots_ may grow during the loop and move its slots. The
    // records are separate heap objects and stay where they are.
    TweenRecord* r = slots_[i].record.get();
    if (!r || r->dead) continue;
    if (r->OwnerGone()) r->dead = true;
    else r->Rewind(includeDelay);
  }
  --advancing_;
  Sweep();
}

void Tweens::KillAll(bool complete) {
  ++advancing_;
  // The size is read each round, so a slot added at the end by a callback is visited too, unlike
  // in Advance.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    TweenRecord* r = slots_[i].record.get();
    if (!r || r->dead) continue;
    // Complete runs before the record is marked dead, so a handle still finds the tween while it
    // finishes. A record whose owner is gone is killed without completing, as its getter and
    // setter may be called only while the owner lives.
    if (complete && !r->OwnerGone()) r->Complete();
    r->dead = true;
  }
  --advancing_;
  Sweep();
}

std::size_t Tweens::Count() const {
  std::size_t n = 0;
  // Dead records waiting for Sweep are left out, so the count is right even when read during a
  // pass.
  for (const Slot& s : slots_)
    if (s.record && !s.record->dead) ++n;
  return n;
}

void Tweens::Advance(float gameSeconds, float realSeconds, std::int64_t frame) {
  ++advancing_;
  // Tweens added by a callback during this pass have their frame stamp and wait for the next one.
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenRecord* r = slots_[i].record.get();
    // The stamp is needed besides the fixed count, since a new tween may land in a freed slot
    // below n. One created in frame 7 is skipped by that frame's pass and first moves in frame 8.
    if (!r || r->dead || r->bornFrame == frame) continue;
    r->Advance(r->realTime ? realSeconds : gameSeconds);
  }
  --advancing_;
  Sweep();
}

void Tweens::Sweep() {
  // Records stay while any pass or callback may still be running inside them.
  if (advancing_ > 0) return;
  // Release empties a slot but never removes it from the vector, so the numbers in other handles
  // stay right and the loop can release as it goes.
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].record && slots_[i].record->dead) Release(i);
}

void Tweens::OnLateFrame(Scene& scene) {
  const Time& time = scene.time();
  Advance(time.deltaTime(), time.unscaledDeltaTime(), time.frameCount());
}

}  // namespace hurtle
