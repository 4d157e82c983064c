/*
 * Defines the coroutine type for game routines and the objects they can await. A Routine owns a
 * suspended frame until Release hands it over. Each wait passes the suspended handle to
 * RegisterWait and returns control to whoever resumed the routine. Awaiting another Routine
 * instead jumps straight into the child, which inherits the caller's task slot and jumps back
 * through its continuation when it ends.
 */
#pragma once
// Coroutines on C++20 coroutines, owned by a component and resumed by the frame loop:
//
//   Routine IEShowAbility() {
//     co_await WaitForSeconds{0.5f};          // scaled time: stops while timeScale is 0
//     co_await WaitForSecondsRealtime{5};     // real time
//     co_await NextFrame{};
//     co_await WaitUntil{[this] { return ready; }};
//     co_await IEOther();                     // nested routine, resumes when it finishes
//   }
//   StartCoroutine(IEShowAbility());
//
// A started routine runs at once up to its first wait. Frames come from FramePool.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/runtime/FramePool.h"

namespace engine::runtime {

class Component;

// Ids are equal only when index and generation both match, so the same index with another
// generation is a different id.
struct CoroutineId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  bool operator==(const CoroutineId&) const = default;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Runs when a routine's body ends. Staying suspended here keeps the frame alive, so done() and
  // the stored exception can still be read; the handle's owner must destroy it.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      auto next = h.promise().continuation;
      // A nested routine transfers directly to its waiting parent. An outermost one has no
      // continuation, and the no-op handle returns control to the code that resumed it.
      return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    uint32_t task = UINT32_MAX;  // scheduler slot of the routine this one runs inside
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    // Nothing runs at the call itself, which leaves time to set task and continuation before the
    // first resume.
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // The exception is parked here rather than thrown through the resumer; a parent awaiting this
    // routine rethrows it in await_resume.
    void unhandled_exception() { exception = std::current_exception(); }
    static void* operator new(std::size_t n) { return FramePool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { FramePool::Free(p, n); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  // Emptying the source leaves one owner per frame, so it is destroyed once.
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // The caller takes over the duty to destroy the frame; this object's destructor then does
  // nothing.
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the caller, sharing the caller's scheduler record.
  struct Awaiter {
    // Not owned: the awaited Routine must outlive the co_await. A temporary does, since it lives
    // in the parent's frame, and destroying that frame destroys the child too.
    Handle child;
    // An empty or finished child does not suspend the parent.
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      // If the parent runs in slot 7, the child's waits are registered under slot 7 as well. This
      // must be set before the child resumes, as it may wait immediately.
      child.promise().task = parent.promise().task;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  // Callable on rvalues only, so a named Routine has to be moved explicitly to be awaited.
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, Seconds, Realtime, Until, EndOfFrame, FixedUpdate };
using Predicate = bool (*)(void* ctx);
void RegisterWait(Routine::Handle h, WaitKind kind, float seconds, Predicate pred, void* ctx);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::RegisterWait(h, detail::WaitKind::NextFrame, 0, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::RegisterWait(h, detail::WaitKind::EndOfFrame, 0, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::RegisterWait(h, detail::WaitKind::FixedUpdate, 0, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  float seconds = 0;
  // Even zero or negative seconds suspend the routine and go through RegisterWait.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::RegisterWait(h, detail::WaitKind::Seconds, seconds, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::RegisterWait(h, detail::WaitKind::Realtime, seconds, nullptr, nullptr);
  }
  void await_resume() const noexcept {}
};

// Resumes on the first frame pass where pred() is true (checked from the next frame on).
template <class F>
struct WaitUntil {
  F pred;
  bool await_ready() const noexcept { return false; }
  // Passes a plain function and this object's address, so no allocation is needed for the
  // predicate. The address stays valid because the awaiter lives in the suspended coroutine's
  // frame.
  void await_suspend(Routine::Handle h) { detail::RegisterWait(h, detail::WaitKind::Until, 0, &Thunk, this); }
  void await_resume() const noexcept {}
  static bool Thunk(void* self) { return static_cast<WaitUntil*>(self)->pred(); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

template <class F>
struct WaitWhile {
  F pred;
  bool await_ready() const noexcept { return false; }
  // Uses the same Until wait; Thunk negates the predicate, so the routine resumes once pred() is
  // false.
  void await_suspend(Routine::Handle h) { detail::RegisterWait(h, detail::WaitKind::Until, 0, &Thunk, this); }
  void await_resume() const noexcept {}
  static bool Thunk(void* self) { return !static_cast<WaitWhile*>(self)->pred(); }
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

}  // namespace engine::runtime
