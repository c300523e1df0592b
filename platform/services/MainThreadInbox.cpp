/*
 * Collects tasks under a mutex and runs them outside it, so a running task may itself Post without
 * deadlock.
 */
#include "platform/services/MainThreadInbox.h"

namespace hurtle {

void MainThreadInbox::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void MainThreadInbox::Drain() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    tasks.swap(tasks_);
  }
  for (auto& task : tasks) task();
}

}  // namespace hurtle
