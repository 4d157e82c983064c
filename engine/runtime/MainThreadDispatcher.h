#pragma once
// Work handed to the main thread from any thread (web completions, asset loads, service
// callbacks). The application loop drains it at one fixed point of each frame.

#include <functional>
#include <mutex>
#include <vector>

namespace engine::runtime {

class MainThreadDispatcher {
 public:
  static MainThreadDispatcher& Instance();

  // Thread-safe. The work runs on the main thread during the next Drain.
  void Post(std::function<void()> work);
  // Runs everything queued so far, in order. Work posted while draining waits for the next call.
  // Returns the number of items run.
  int Drain();
  bool Empty();
  void Clear();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace engine::runtime
