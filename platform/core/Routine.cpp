/*
 * Records what each co_await waits for and resumes the routine when that wait is over.
 * await_transform writes the kind of wait, its end and the current frame or step into the promise;
 * the two phase runs ask Due about each entry and call Resume, which runs the routine to its next
 * wait or its end. After Start, entries_ owns the coroutine frames. Finished entries stay as empty
 * slots until no phase or Start is in progress, since those hold indexes into the vector.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hurtle {

void Routine::promise_type::unhandled_exception() {
  Log::Error("a routine threw an exception; routines must not throw");
  std::terminate();
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = Wait::GameSeconds;
  until = time->time() + w.seconds;
  stamp = time->frameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = Wait::RealSeconds;
  until = time->unscaledTime() + w.seconds;
  stamp = time->frameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  stamp = time->frameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextStep) {
  wait = Wait::Step;
  stamp = time->stepCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Wait::Until;
  condition = w;
  stamp = time->frameCount();
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  // An empty Routine gets 0, which no real id uses because lastId_ is raised before it is handed
  // out.
  if (!h) return 0;
  h.promise().time = &time_;
  RoutineId id = ++lastId_;
  entries_.push_back({id, &owner, h});
  ++owner.routineCount_;
  // Held above zero so that a Stop during the first run cannot compact entries_ and shift the
  // index given to Resume.
  ++phaseDepth_;
  Resume(entries_.size() - 1);
  --phaseDepth_;
  bool alive = IsRunning(id);
  Compact();
  return alive ? id : 0;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (auto& e : entries_)
    if (e.id == id && e.handle && !e.stopped) return true;
  return false;
}

std::size_t RoutineScheduler::Count() const {
  std::size_t n = 0;
  for (auto& e : entries_)
    if (e.handle && !e.stopped) ++n;
  return n;
}

void RoutineScheduler::Finish(Entry& e) {
  if (!e.handle) return;
  e.handle.destroy();
  e.handle = {};
  if (e.owner) --e.owner->routineCount_;
  e.owner = nullptr;
  dirty_ = true;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_) {
    if (e.id != id || !e.handle) continue;
    // Destroying a coroutine that is not suspended is undefined, so a running one is only marked
    // and Resume finishes it.
    if (e.running)
      e.stopped = true;  // it is on the stack now; destroyed when it next waits
    else
      Finish(e);
  }
  Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& e : entries_) {
    if (e.owner != &owner || !e.handle) continue;
    if (e.running)
      e.stopped = true;
    else
      Finish(e);
  }
  Compact();
}

void RoutineScheduler::Resume(std::size_t index) {
  Routine::Handle h = entries_[index].handle;
  entries_[index].running = true;
  h.promise().wait = Routine::promise_type::Wait::None;
  h.resume();
  Entry& e = entries_[index];  // the vector may have grown meanwhile
  e.running = false;
  if (h.done() || e.stopped) Finish(e);
}

bool RoutineScheduler::Due(const Entry& e, bool stepPhase) const {
  using W = Routine::promise_type::Wait;
  const auto& p = e.handle.promise();
  // The step count is raised before the phase, so a wait begun in an OnStep of step 7 has stamp 7
  // and is resumed in step 8.
  if (stepPhase) return p.wait == W::Step && p.stamp < time_.stepCount();
  // Makes each of these waits last into a later frame, even WaitSeconds{0}: one begun in frame 5
  // is first looked at in frame 6.
  if (p.stamp >= time_.frameCount()) return false;
  switch (p.wait) {
    case W::Frame: return true;
    // The tolerance absorbs rounding in the summed time, which could otherwise fall a hair short
    // of `until` and cost another frame.
    case W::GameSeconds: return time_.time() + 1e-7 >= p.until;
    case W::RealSeconds: return time_.unscaledTime() + 1e-7 >= p.until;
    case W::Until: return !p.condition.test || p.condition.test(p.condition.condition);
    default: return false;
  }
}

void RoutineScheduler::RunStepPhase() {
  ++phaseDepth_;
  // Routines started during the phase are appended past n and not visited; Start has already run
  // them to their first wait.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].handle && !entries_[i].stopped && !entries_[i].running && Due(entries_[i], true)) Resume(i);
  }
  --phaseDepth_;
  Compact();
}

void RoutineScheduler::RunFramePhase() {
  ++phaseDepth_;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].handle && !entries_[i].stopped && !entries_[i].running && Due(entries_[i], false)) Resume(i);
  }
  --phaseDepth_;
  Compact();
}

void RoutineScheduler::Compact() {
  if (phaseDepth_ > 0 || !dirty_) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  dirty_ = false;
}

}  // namespace hurtle
