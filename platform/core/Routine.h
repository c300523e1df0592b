#pragma once
/// Routines: C++20 coroutines owned by a component. A routine starts at once and runs until its first
/// wait; then the scene resumes it when the wait is over. It ends when it returns, when it is stopped,
/// or when its owner's object is deactivated or destroyed (the coroutine frame is destroyed then).
///
///   Routine Blink() { co_await WaitSeconds{0.5f}; image->SetActive(false); }
///   StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace hurtle {

class Component;
class Time;

/// Waits this many game seconds (scaled by the time scale; never ends at time scale 0).
struct WaitSeconds {
  float seconds;
};
/// Waits this many real seconds, whatever the time scale.
struct WaitRealSeconds {
  float seconds;
};
/// Waits until the routine phase of the next frame.
struct NextFrame {};
/// Waits until the next physics step (just before its body step).
struct NextStep {};
/// Checks a condition once per frame, in the routine phase, and resumes when it holds. Made by
/// Until(condition) from a named local of the routine:
///   auto loaded = [request] { return request->done(); };
///   co_await Until(loaded);
/// The awaited object only points at the condition, which lives in the routine's frame: g++ 12
/// destroys a temporary inside a co_await expression twice, so nothing that owns anything may be
/// built in that expression.
struct WaitUntil {
  bool (*test)(const void*) = nullptr;
  const void* condition = nullptr;
};
template <class F>
WaitUntil Until(const F& condition) {
  return WaitUntil{[](const void* c) { return static_cast<bool>((*static_cast<const F*>(c))()); }, &condition};
}

using RoutineId = std::uint64_t;

class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Frame, Step, GameSeconds, RealSeconds, Until };
    Wait wait = Wait::None;
    double until = 0;
    std::int64_t stamp = 0;  // the frame or step in which the wait began
    WaitUntil condition;
    const Time* time = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(NextStep);
    std::suspend_always await_transform(WaitUntil w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;

  /// Takes the coroutine out of this wrapper (the scheduler owns it from then on).
  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// Runs the routines of one scene. Owned by the Scene.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  /// Runs `routine` until its first wait. Returns 0 when it already finished.
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;

  /// Resumes routines waiting for a physics step.
  void RunStepPhase();
  /// Resumes routines waiting for a frame, for seconds or for a condition.
  void RunFramePhase();

 private:
  struct Entry {
    RoutineId id;
    Component* owner;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  bool Due(const Entry& e, bool stepPhase) const;
  void Resume(std::size_t index);
  void Finish(Entry& e);
  void Compact();

  const Time& time_;
  std::vector<Entry> entries_;
  RoutineId lastId_ = 0;
  int phaseDepth_ = 0;
  bool dirty_ = false;
};

}  // namespace hurtle
