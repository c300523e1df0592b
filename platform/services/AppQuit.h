#pragma once
/// A request to quit the application cleanly: the game (or a signal handler) asks, the app loop reads
/// `requested()` after the frame, shuts the services down and closes the store. Request is safe to
/// call from a signal handler (a lock-free atomic store).
#include <atomic>

namespace hurtle {

class AppQuit {
 public:
  void Request() { requested_.store(true, std::memory_order_relaxed); }
  bool requested() const { return requested_.load(std::memory_order_relaxed); }
  void Reset() { requested_.store(false, std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

}  // namespace hurtle
