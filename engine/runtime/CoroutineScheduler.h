#pragma once
// Runs every started routine: resumes each one whose wait is over at the frame's coroutine
// points, in slot order. Records live in a slot array with generations, so stale ids are harmless.
// A pass visits only the routines that can be due: timed waits sit in a queue ordered by their
// end, every other wait in a bit set over the slots.

#include <cstdint>
#include <vector>

#include "engine/runtime/Coroutine.h"

namespace engine::runtime {

struct CoroutineTask {
  Component* owner = nullptr;
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost routine currently waiting
  detail::WaitKind wait = detail::WaitKind::None;
  double resumeAt = 0;
  uint64_t waitFrame = 0;
  uint64_t waitSerial = 0;  // names the timed wait queued for this task
  detail::Predicate pred = nullptr;
  void* predCtx = nullptr;
  uint32_t generation = 0;
  bool alive = false;
  bool running = false;
  bool stopRequested = false;
  // The owner's other live tasks, so stopping its routines walks only those.
  uint32_t prevOfOwner = kNoTask;
  uint32_t nextOfOwner = kNoTask;
  static constexpr uint32_t kNoTask = 0xFFFFFFFFu;
};

struct TimedWait {
  double resumeAt;
  uint32_t index;
  uint64_t serial;
};

class CoroutineScheduler {
 public:
  static CoroutineScheduler& Instance() {
    static CoroutineScheduler instance;
    return instance;
  }

  CoroutineId Start(Component* owner, Routine routine);
  void Stop(CoroutineId id);
  void StopAll(Component* owner);
  bool IsRunning(CoroutineId id) const;
  int ActiveCount() const { return active_; }

  // Frame points, called by the runtime's loop phases.
  void RunUpdatePhase() { Run(detail::WaitKind::NextFrame); }
  void RunEndOfFramePhase() { Run(detail::WaitKind::EndOfFrame); }
  void RunFixedPhase() { Run(detail::WaitKind::FixedUpdate); }

  void Reset();

 private:
  friend void detail::RegisterWait(Routine::Handle, detail::WaitKind, float, detail::Predicate, void*);
  void Run(detail::WaitKind phase);
  struct Clock {
    uint64_t frame;
    double time, unscaledTime;
  };
  bool Ready(const CoroutineTask& t, detail::WaitKind phase, const Clock& now) const;
  void Resume(uint32_t index);
  void Finish(uint32_t index);
  void SetWait(CoroutineTask& t, detail::WaitKind kind);
  void QueueTimed(uint32_t index);
  bool TimedValid(const TimedWait& w) const;
  void Link(uint32_t index, Component& owner);
  void Unlink(uint32_t index);

  std::vector<CoroutineTask> tasks_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> stopScratch_;  // reused by StopAll
  // Slots whose wait a pass checks in place: every live wait but WaitForSeconds.
  std::vector<uint64_t> scanBits_;
  // WaitForSeconds waits as a min-heap on their end; entries of ended or changed waits are left
  // in and dropped when they come due.
  std::vector<TimedWait> timed_;
  std::vector<TimedWait> dueScratch_;  // the timed waits of the current pass
  std::vector<uint64_t> dueBits_;      // their slots
  uint64_t nextSerial_ = 1;
  int active_ = 0;
  // Tasks waiting for the end of the frame and for a fixed step: their passes are skipped when
  // none does.
  int endOfFrameWaits_ = 0;
  int fixedWaits_ = 0;
  // Bumped by Reset: an owner's list from before it is empty (the tasks it named are gone).
  uint32_t epoch_ = 1;
};

}  // namespace engine::runtime
