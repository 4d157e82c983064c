#include "engine/runtime/CoroutineScheduler.h"

#include <algorithm>
#include <bit>
#include <exception>

#include "engine/runtime/Component.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine::runtime {

namespace {
// Frame times are sums of float steps; a wait that ends within this of now has ended.
constexpr double kTimeEpsilon = 1e-5;

// Heap order for the timed queue: the earliest end on top. A function object, so the heap
// operations inline the comparison.
struct LaterFirst {
  bool operator()(const TimedWait& a, const TimedWait& b) const { return a.resumeAt > b.resumeAt; }
};
}  // namespace

void detail::RegisterWait(Routine::Handle h, WaitKind kind, float seconds, Predicate pred, void* ctx) {
  CoroutineScheduler& scheduler = CoroutineScheduler::Instance();
  auto& tasks = scheduler.tasks_;
  uint32_t index = h.promise().task;
  CoroutineTask* t = index < tasks.size() ? &tasks[index] : nullptr;
  if (!t || !t->alive) {
    Log::Error("coroutine waited outside the scheduler");
    return;
  }
  t->leaf = h;
  scheduler.SetWait(*t, kind);
  t->waitFrame = Time::frameCount();
  t->pred = pred;
  t->predCtx = ctx;
  if (kind == WaitKind::Seconds) {
    t->resumeAt = static_cast<double>(Time::time()) + seconds;
    scheduler.QueueTimed(index);
  } else if (kind == WaitKind::Realtime) {
    t->resumeAt = static_cast<double>(Time::unscaledTime()) + seconds;
  }
}

CoroutineId CoroutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(tasks_.size());
    tasks_.emplace_back();
    const std::size_t words = (tasks_.size() + 63) / 64;
    if (scanBits_.size() < words) {
      scanBits_.resize(words, 0);
      dueBits_.resize(words, 0);
    }
  }
  CoroutineTask& t = tasks_[index];
  uint32_t gen = t.generation;
  t = CoroutineTask{};
  t.generation = gen;
  t.owner = owner;
  t.root = h;
  t.leaf = h;
  t.alive = true;
  if (owner) Link(index, *owner);
  ++active_;
  h.promise().task = index;
  CoroutineId id{index, gen};
  Resume(index);
  return id;
}

void CoroutineScheduler::SetWait(CoroutineTask& t, detail::WaitKind kind) {
  using detail::WaitKind;
  if (t.wait == WaitKind::EndOfFrame) --endOfFrameWaits_;
  if (t.wait == WaitKind::FixedUpdate) --fixedWaits_;
  t.wait = kind;
  if (kind == WaitKind::EndOfFrame) ++endOfFrameWaits_;
  if (kind == WaitKind::FixedUpdate) ++fixedWaits_;
  const auto index = static_cast<std::size_t>(&t - tasks_.data());
  const uint64_t bit = uint64_t{1} << (index & 63);
  if (kind == WaitKind::None || kind == WaitKind::Seconds) {
    scanBits_[index >> 6] &= ~bit;
  } else {
    scanBits_[index >> 6] |= bit;
  }
}

void CoroutineScheduler::QueueTimed(uint32_t index) {
  CoroutineTask& t = tasks_[index];
  t.waitSerial = nextSerial_++;
  timed_.push_back({t.resumeAt, index, t.waitSerial});
  std::push_heap(timed_.begin(), timed_.end(), LaterFirst{});
}

bool CoroutineScheduler::TimedValid(const TimedWait& w) const {
  if (w.index >= tasks_.size()) return false;
  const CoroutineTask& t = tasks_[w.index];
  return t.alive && t.wait == detail::WaitKind::Seconds && t.waitSerial == w.serial;
}

void CoroutineScheduler::Link(uint32_t index, Component& owner) {
  if (owner.routineEpoch_ != epoch_) {
    owner.routineEpoch_ = epoch_;
    owner.firstRoutine_ = CoroutineTask::kNoTask;
    owner.routines_ = 0;
  }
  CoroutineTask& t = tasks_[index];
  t.prevOfOwner = CoroutineTask::kNoTask;
  t.nextOfOwner = owner.firstRoutine_;
  if (owner.firstRoutine_ != CoroutineTask::kNoTask) tasks_[owner.firstRoutine_].prevOfOwner = index;
  owner.firstRoutine_ = index;
  ++owner.routines_;
}

void CoroutineScheduler::Unlink(uint32_t index) {
  CoroutineTask& t = tasks_[index];
  Component* owner = t.owner;
  if (t.prevOfOwner != CoroutineTask::kNoTask) {
    tasks_[t.prevOfOwner].nextOfOwner = t.nextOfOwner;
  } else {
    owner->firstRoutine_ = t.nextOfOwner;
  }
  if (t.nextOfOwner != CoroutineTask::kNoTask) tasks_[t.nextOfOwner].prevOfOwner = t.prevOfOwner;
  t.prevOfOwner = t.nextOfOwner = CoroutineTask::kNoTask;
  --owner->routines_;
}

void CoroutineScheduler::Resume(uint32_t index) {
  CoroutineTask* t = &tasks_[index];
  SetWait(*t, detail::WaitKind::None);
  t->running = true;
  Routine::Handle leaf = t->leaf;
  // The task may move if the routine starts others; re-read it by index afterwards.
  leaf.resume();
  t = &tasks_[index];
  t->running = false;
  if (t->root.done() || t->stopRequested || t->wait == detail::WaitKind::None) Finish(index);
}

void CoroutineScheduler::Finish(uint32_t index) {
  CoroutineTask& t = tasks_[index];
  if (!t.alive) return;
  Routine::Handle root = t.root;
  bool done = root.done();
  std::exception_ptr error = done ? root.promise().exception : nullptr;
  t.alive = false;
  t.root = {};
  t.leaf = {};
  SetWait(t, detail::WaitKind::None);
  if (t.owner) Unlink(index);
  t.owner = nullptr;
  t.generation++;
  --active_;
  free_.push_back(index);
  root.destroy();
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error("coroutine ended with an exception: ", e.what());
    } catch (...) {
      Log::Error("coroutine ended with an unknown exception");
    }
  }
}

void CoroutineScheduler::Stop(CoroutineId id) {
  if (!IsRunning(id)) return;
  CoroutineTask& t = tasks_[id.index];
  if (t.running) {
    t.stopRequested = true;  // stops at its next wait
    return;
  }
  Finish(id.index);
}

void CoroutineScheduler::StopAll(Component* owner) {
  std::vector<uint32_t>& stop = stopScratch_;
  stop.clear();
  if (owner) {
    if (owner->routines_ == 0 || owner->routineEpoch_ != epoch_) return;
    for (uint32_t i = owner->firstRoutine_; i != CoroutineTask::kNoTask; i = tasks_[i].nextOfOwner)
      stop.push_back(i);
    // In table order, as a scan of the table would stop them.
    std::sort(stop.begin(), stop.end());
  } else {
    for (uint32_t i = 0; i < tasks_.size(); ++i) {
      if (tasks_[i].alive && !tasks_[i].owner) stop.push_back(i);
    }
  }
  // Ending one may end or start others (a frame's destructors run): each is checked as it comes.
  for (std::size_t k = 0; k < stop.size(); ++k) {
    CoroutineTask& t = tasks_[stop[k]];
    if (!t.alive || t.owner != owner) continue;
    if (t.running) {
      t.stopRequested = true;
    } else {
      Finish(stop[k]);
    }
  }
}

bool CoroutineScheduler::IsRunning(CoroutineId id) const {
  return id.valid() && id.index < tasks_.size() && tasks_[id.index].alive &&
         tasks_[id.index].generation == id.generation;
}

bool CoroutineScheduler::Ready(const CoroutineTask& t, detail::WaitKind phase, const Clock& now) const {
  using detail::WaitKind;
  if (!t.alive || t.running) return false;
  if (t.waitFrame >= now.frame && t.wait != WaitKind::EndOfFrame && t.wait != WaitKind::FixedUpdate)
    return false;
  switch (t.wait) {
    case WaitKind::NextFrame:
      return phase == WaitKind::NextFrame;
    case WaitKind::Seconds:
      return phase == WaitKind::NextFrame && now.time + kTimeEpsilon >= t.resumeAt;
    case WaitKind::Realtime:
      return phase == WaitKind::NextFrame && now.unscaledTime + kTimeEpsilon >= t.resumeAt;
    case WaitKind::Until:
      return phase == WaitKind::NextFrame && t.pred(t.predCtx);
    case WaitKind::EndOfFrame:
      return phase == WaitKind::EndOfFrame;
    case WaitKind::FixedUpdate:
      return phase == WaitKind::FixedUpdate && t.waitFrame <= now.frame;
    case WaitKind::None:
      return false;
  }
  return false;
}

void CoroutineScheduler::Run(detail::WaitKind phase) {
  if (phase == detail::WaitKind::EndOfFrame && endOfFrameWaits_ == 0) return;
  if (phase == detail::WaitKind::FixedUpdate && fixedWaits_ == 0) return;
  // Routines started during this pass already ran their first step; leave them for the next.
  const auto count = static_cast<uint32_t>(tasks_.size());
  // The clock stands still through a pass; read it once, not once per routine.
  const Clock now{Time::frameCount(), static_cast<double>(Time::time()),
                  static_cast<double>(Time::unscaledTime())};
  // Timed waits that end by now. The clock is still, so no other one can come due in this
  // pass (one set during it waits for the next frame anyway).
  std::vector<TimedWait>& due = dueScratch_;
  due.clear();
  if (phase == detail::WaitKind::NextFrame) {
    while (!timed_.empty() && now.time + kTimeEpsilon >= timed_.front().resumeAt) {
      std::pop_heap(timed_.begin(), timed_.end(), LaterFirst{});
      const TimedWait w = timed_.back();
      timed_.pop_back();
      if (!TimedValid(w)) continue;
      due.push_back(w);
      dueBits_[w.index >> 6] |= uint64_t{1} << (w.index & 63);
    }
  }
  // Visit the marked slots in slot order, re-reading the bits as routines start and stop
  // others, so the pass resumes exactly what a walk over every slot would.
  const uint32_t words = (count + 63) / 64;
  for (uint32_t w = 0; w < words && w < scanBits_.size(); ++w) {
    uint64_t seen = 0;  // bits of this word already visited
    for (;;) {
      uint64_t bits = (scanBits_[w] | dueBits_[w]) & ~seen;
      if (w + 1 == words && (count & 63)) bits &= (uint64_t{1} << (count & 63)) - 1;
      if (!bits) break;
      const int b = std::countr_zero(bits);
      const uint64_t bit = uint64_t{1} << b;
      seen |= bit | (bit - 1);
      dueBits_[w] &= ~bit;
      const uint32_t i = w * 64 + static_cast<uint32_t>(b);
      if (Ready(tasks_[i], phase, now)) Resume(i);
    }
  }
  // A due wait that did not resume (its routine was mid-step, or it began this frame) is
  // checked again next pass.
  for (const TimedWait& w : due) {
    if (TimedValid(w)) {
      timed_.push_back(w);
      std::push_heap(timed_.begin(), timed_.end(), LaterFirst{});
    }
  }
}

void CoroutineScheduler::Reset() {
  for (uint32_t i = 0; i < tasks_.size(); ++i) {
    if (!tasks_[i].alive) continue;
    // Owners may be gone by a reset; their counts are not touched.
    tasks_[i].owner = nullptr;
    Finish(i);
  }
  tasks_.clear();
  free_.clear();
  scanBits_.clear();
  dueBits_.clear();
  timed_.clear();
  dueScratch_.clear();
  active_ = 0;
  endOfFrameWaits_ = fixedWaits_ = 0;
  ++epoch_;
}

}  // namespace engine::runtime
