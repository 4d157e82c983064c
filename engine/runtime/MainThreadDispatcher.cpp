/*
 * Producers append under the mutex, and Drain takes the whole batch out before running it.
 */
#include "engine/runtime/MainThreadDispatcher.h"

namespace engine::runtime {

MainThreadDispatcher& MainThreadDispatcher::Instance() {
  static MainThreadDispatcher instance;
  return instance;
}

void MainThreadDispatcher::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

int MainThreadDispatcher::Drain() {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return 0;
    // Swapping under the lock lets the work run unlocked, so an item may call Post without
    // deadlock.
    running_.swap(queue_);
  }
  int n = 0;
  for (auto& work : running_) {
    // An empty function is skipped but still counted.
    if (work) work();
    ++n;
  }
  running_.clear();
  return n;
}

bool MainThreadDispatcher::Empty() {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

void MainThreadDispatcher::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace engine::runtime
