#pragma once
/// Hands work from worker threads to the main thread: workers Post, the service's per-frame update
/// Drains. This is how every result of a worker reaches the game on the main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace hurtle {

class MainThreadInbox {
 public:
  /// Any thread.
  void Post(std::function<void()> task);
  /// Main thread: runs what was posted before the call, in order. Tasks posted meanwhile wait for the next.
  void Drain();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace hurtle
