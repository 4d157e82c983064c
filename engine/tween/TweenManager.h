#pragma once
// Owns and advances every tween. The application loop calls Update once per frame after the
// coroutines; tests call it directly. Tween records are pooled: slots are reused once a tween
// ends, and the handles of an ended tween go stale instead of dangling.
//
// Callbacks (OnStart, OnUpdate, OnComplete, OnKill, sequence callbacks), getters and setters may
// create, kill or complete any tween, their own included, at any time: records are recycled only
// once no tween code is running, and tweens created during Update first move on the next frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenState.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

class TweenManager {
 public:
  static TweenManager& Instance();

  // Advances every playing tween by its frame time: unscaledDt for tweens set to unscaled time,
  // scaledDt for the rest. Negative or non-finite times count as 0.
  void Update(float scaledDt, float unscaledDt);

  // Each returns how many tweens it ended. With complete, tweens jump to their end and run
  // OnComplete before they are killed. Tweens created by those callbacks are left alone.
  int KillAll(bool complete = false);
  int Kill(const void* target, bool complete = false);
  int KillById(int64_t id, bool complete = false);

  // Live top-level tweens and sequences (a sequence counts once, with its children).
  int ActiveCount() const;
  bool IsTweening(const void* target) const;
  // Sequence steps every record has room for from its creation.
  static constexpr size_t kSequenceItemsReserved = 4;
  // Path points (the start included) and length samples every record has room for.
  static constexpr size_t kPathPointsReserved = 8;
  static constexpr size_t kPathSamplesReserved = 72;
  // Makes pooled records up front until the pool holds at least `records`, so play that stays
  // within that many live tweens at once never allocates one.
  void Reserve(int records);
  // Records allocated so far, live or pooled.
  int PoolSize() const { return static_cast<int>(slots_.size()); }

  // Ease of tweens created from now on (sequences always start Linear).
  Ease defaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

  // Used by the handles and factories.
  TweenState* Resolve(TweenRef ref) const;
  TweenRef Create(TweenKind kind);
  void KillTween(TweenState& t, bool complete);
  void CompleteTween(TweenState& t);
  void ApplyFrom(TweenState& t, const float* fromValue, bool relative);
  // Adds child to sequence at time `at` (seconds). Returns false (and changes nothing) when the
  // child cannot be nested: ended, already started or nested, or the sequence itself.
  bool Nest(TweenState& sequence, TweenState& child, double at);
  void AddSequenceCallback(TweenState& sequence, double at, Callback callback);

 private:
  TweenManager() = default;

  class Busy;

  void UpdateTween(TweenState& t, float dt);
  void Goto(TweenState& t, double position);
  void Render(TweenState& t, int loop, double local, bool done);
  void RenderTail(TweenState& t, int loop, bool done);
  void RenderValue(TweenState& t, float linear, int loop);
  void MoveSequence(TweenState& seq, double to, int loop);
  void MoveChildren(TweenState& seq, double from, double to, bool fireCallbacks);
  static void Settle(TweenState& seq, double to);
  void Startup(TweenState& t);
  void KillNow(TweenState& t);
  void Fire(TweenState& t, Callback& cb);
  float EaseOf(TweenState& t, float linear);
  template <class Pred>
  int KillMatching(Pred pred, bool complete);
  void Compact();
  uint32_t NewRecord();
  static void ResetRecord(TweenState& t);

  std::vector<std::unique_ptr<TweenState>> slots_;
  std::vector<TweenRef> active_;       // top-level tweens in creation order (may hold ended ones)
  std::vector<uint32_t> free_;         // reusable slots
  std::vector<uint32_t> pendingFree_;  // ended slots waiting for tween code to finish
  int busy_ = 0;
  std::vector<TweenRef> killScratch_;  // reused by the outermost kill, so kills allocate nothing
  int killDepth_ = 0;
  bool updating_ = false;
  int staleActive_ = 0;  // entries of active_ that name ended or nested tweens
  Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace engine::tween
