#include "engine/tween/TweenManager.h"

#include "engine/runtime/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/Log.h"

namespace engine::tween {

using runtime::Log;
using runtime::Vec2;
using Life = TweenState::Life;

// Marks tween code as running. Ended records are recycled only when the outermost scope closes,
// so a callback can never have its own record (or the capture it is running from) reset.
class TweenManager::Busy {
 public:
  explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
  ~Busy() {
    if (--m_.busy_ == 0) m_.Compact();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  TweenManager& m_;
};

namespace {
float SanitizeDt(float dt) {
  return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
}
bool Alive(const TweenState& t) {
  return t.life == Life::Alive;
}
// Whether an entry of the active list still names a live top-level tween.
bool Listed(const TweenState& t, TweenRef e) {
  return t.generation == e.generation && t.life == Life::Alive && !t.parent;
}
}  // namespace

TweenManager& TweenManager::Instance() {
  static TweenManager instance;
  static const bool listening = [] {
    // A tween on a destroyed object's transform would write freed memory: end it first.
    runtime::GameObject::AddDestroyListener(
        [](runtime::GameObject& obj) { TweenManager::Instance().Kill(&obj.transform()); });
    return true;
  }();
  (void)listening;
  return instance;
}

TweenState* TweenManager::Resolve(TweenRef ref) const {
  if (ref.generation == 0 || ref.index >= slots_.size()) return nullptr;
  TweenState* t = slots_[ref.index].get();
  return t->generation == ref.generation && t->life == Life::Alive ? t : nullptr;
}

TweenRef TweenManager::Create(TweenKind kind) {
  if (free_.empty() && busy_ == 0 && !pendingFree_.empty()) Compact();
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = NewRecord();
  }
  TweenState& t = *slots_[index];
  t.life = Life::Alive;
  t.kind = kind;
  t.ease = kind == TweenKind::Sequence ? Ease::Linear : defaultEase_;
  active_.push_back({index, t.generation});
  return {index, t.generation};
}

uint32_t TweenManager::NewRecord() {
  const auto index = static_cast<uint32_t>(slots_.size());
  slots_.push_back(std::make_unique<TweenState>());
  slots_.back()->index = index;
  // Any record may come back as a sequence: room for a few steps now keeps a reused record
  // from allocating when it does.
  slots_.back()->items.reserve(kSequenceItemsReserved);
  slots_.back()->callbacks.reserve(kSequenceItemsReserved);
  // Likewise for a short path (a flier's hop, a pickup's arc).
  slots_.back()->waypoints.reserve(kPathPointsReserved);
  slots_.back()->path.Reserve(kPathPointsReserved, kPathSamplesReserved);
  return index;
}

void TweenManager::Reserve(int records) {
  if (records <= 0) return;
  const auto want = static_cast<size_t>(records);
  if (slots_.size() >= want) return;
  slots_.reserve(want);
  free_.reserve(want);
  pendingFree_.reserve(want);
  active_.reserve(want * 2);  // room for the ended entries a compaction leaves behind
  // New records go under the free ones already there, so the pool's reuse order is unchanged.
  std::vector<uint32_t> fresh;
  fresh.reserve(want - slots_.size());
  while (slots_.size() < want) fresh.push_back(NewRecord());
  free_.insert(free_.begin(), fresh.rbegin(), fresh.rend());
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (updating_) return;  // a callback asking for another frame mid-frame gets nothing
  float scaled = SanitizeDt(scaledDt);
  float unscaled = SanitizeDt(unscaledDt);
  Busy busy(*this);
  updating_ = true;
  // Tweens created during this pass sit past `count` and first move next frame.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const TweenRef e = active_[i];
    TweenState& t = *slots_[e.index];
    if (!Listed(t, e)) continue;
    UpdateTween(t, t.unscaled ? unscaled : scaled);
  }
  updating_ = false;
}

// A frame's path through a tween (advance, place, ease, write) is inlined into its callers;
// MoveSequence stays a call, which keeps the nesting recursion finite.
[[gnu::always_inline]] inline void TweenManager::UpdateTween(TweenState& t, float dt) {
  if (!t.playing || t.complete) return;
  double step = dt;
  if (t.delayElapsed < t.delay) {
    t.delayElapsed += dt;
    if (t.delayElapsed < t.delay) return;
    step = static_cast<double>(t.delayElapsed) - t.delay;
    t.delayElapsed = t.delay;
  }
  if (t.startedUp && step <= 0) return;  // a paused clock changes nothing
  Goto(t, t.position + step);
  if (Alive(t) && t.complete) KillNow(t);
}

[[gnu::always_inline]] inline void TweenManager::Goto(TweenState& t, double position) {
  if (!Alive(t)) return;
  if (!t.startedUp) {
    Startup(t);
    if (!Alive(t)) return;
  }
  t.position = position;
  if (t.loops == 1 && position >= 0 && position < t.duration) {
    // The usual frame of a single-loop tween part-way through: loop 0, which starts at 0.
    t.loop = 0;
    t.loopStart = 0;
    Render(t, 0, position, false);
    return;
  }
  const double dur = t.duration;
  int loop = 0;
  double local = 0;
  bool done = false;
  if (dur <= 0) {
    done = t.loops >= 0;
    loop = done ? t.loops - 1 : 0;
  } else if (t.loops >= 0 && position >= dur * t.loops) {
    loop = t.loops - 1;
    local = dur;
    done = true;
  } else if (position >= t.loopStart && position - t.loopStart < dur) {
    loop = t.loop;  // still in the same loop: the usual frame
    local = position - t.loopStart;
  } else {
    double loops = std::floor(position / dur);
    loop =
        loops >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(loops);
    t.loop = loop;
    t.loopStart = loops * dur;
    local = position - t.loopStart;
  }
  Render(t, loop, local, done);
}

[[gnu::always_inline]] inline void TweenManager::Render(TweenState& t, int loop, double local, bool done) {
  const bool backward = t.loopType == LoopType::Yoyo && (loop & 1);
  const double dur = t.duration;
  float linear = dur > 0 ? static_cast<float>(backward ? dur - local : local) / static_cast<float>(dur)
                         : (backward ? 0.0f : 1.0f);
  linear = std::min(linear, 1.0f);
  if (t.kind == TweenKind::Sequence) {
    MoveSequence(t, static_cast<double>(EaseOf(t, linear)) * dur, loop);
  } else {
    RenderValue(t, linear, loop);
  }
  if (Alive(t)) RenderTail(t, loop, done);
}

// Callbacks and completion after a frame's value is written.
[[gnu::always_inline]] inline void TweenManager::RenderTail(TweenState& t, int loop, bool done) {
  if (t.hooks & TweenState::kHookUpdate) {
    Fire(t, t.onUpdate);
    if (!Alive(t)) return;
  }
  int finished = done ? loop + 1 : loop;
  if (finished > t.completedLoops) {
    t.completedLoops = finished;
    if (t.hooks & TweenState::kHookStepComplete) {
      Fire(t, t.onStepComplete);
      if (!Alive(t)) return;
    }
  } else if (finished < t.completedLoops) {
    t.completedLoops = finished;  // rewound by its sequence
  }
  if (!done) {
    t.complete = false;
  } else if (!t.complete) {
    t.complete = true;
    if (t.hooks & TweenState::kHookComplete) Fire(t, t.onComplete);
  }
}

[[gnu::always_inline]] inline float TweenManager::EaseOf(TweenState& t, float linear) {
  if (!(t.hooks & TweenState::kHookEase) || !t.customEase) return Evaluate(t.ease, linear);
  float e = t.customEase(linear);
  return std::isfinite(e) ? e : linear;
}

[[gnu::always_inline]] inline void TweenManager::RenderValue(TweenState& t, float linear, int loop) {
  const float e = EaseOf(t, linear);
  const float inc = t.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  float out[4] = {};
  switch (t.kind) {
    case TweenKind::Value: {
      // Unrolled: a loop over the count cost a branch per component every frame.
      const float f = e + inc;
      switch (t.components) {
        case 4:
          out[3] = t.start[3] + t.change[3] * f;
          [[fallthrough]];
        case 3:
          out[2] = t.start[2] + t.change[2] * f;
          [[fallthrough]];
        case 2:
          out[1] = t.start[1] + t.change[1] * f;
          [[fallthrough]];
        case 1:
          out[0] = t.start[0] + t.change[0] * f;
          break;
        default:
          break;
      }
      break;
    }
    case TweenKind::Jump: {
      // The ground line follows the ease; each hop is a parabola in plain time, peaking at
      // jumpPower halfway through the hop.
      float hops = linear * static_cast<float>(t.numJumps);
      float p = linear >= 1.0f ? 0.0f : hops - std::floor(hops);
      out[0] = t.start[0] + t.change[0] * (e + inc);
      out[1] = t.start[1] + t.change[1] * (e + inc) + t.jumpPower * 4.0f * p * (1.0f - p);
      break;
    }
    case TweenKind::Path: {
      Vec2 p = t.path.PointAt(e) + Vec2{t.change[0], t.change[1]} * inc;
      out[0] = p.x;
      out[1] = p.y;
      break;
    }
    case TweenKind::Sequence:
      return;
  }
  if (t.setter) t.setter(out);
}

void TweenManager::Settle(TweenState& seq, double to) {
  ++seq.settledItems;
  seq.settledTime = to;
}

void TweenManager::Startup(TweenState& t) {
  t.startedUp = true;
  switch (t.kind) {
    case TweenKind::Value:
    case TweenKind::Jump:
      if (!t.valuesReady) {
        float current[4] = {};
        if (t.getter) t.getter(current);
        for (int i = 0; i < t.components; ++i) {
          t.start[i] = current[i];
          if (t.relative) t.end[i] += current[i];
          t.change[i] = t.end[i] - t.start[i];
        }
        t.valuesReady = true;
      }
      break;
    case TweenKind::Path: {
      float current[4] = {};
      if (t.getter) t.getter(current);
      Vec2 origin{current[0], current[1]};
      if (t.relative) {
        for (Vec2& p : t.waypoints) p += origin;
      }
      t.waypoints.insert(t.waypoints.begin(), origin);
      t.path.Build(t.waypoints, t.pathType, t.pathResolution);
      Vec2 last = t.path.PointAt(1.0f);
      t.start[0] = origin.x;
      t.start[1] = origin.y;
      t.change[0] = last.x - origin.x;
      t.change[1] = last.y - origin.y;
      break;
    }
    case TweenKind::Sequence:
      break;
  }
  Fire(t, t.onStart);
}

void TweenManager::MoveSequence(TweenState& seq, double to, int loop) {
  const double dur = seq.duration;
  double from;
  if (seq.seqTime < 0) {
    from = -1;  // first frame: callbacks at time 0 fire
  } else if (loop != seq.seqLoop) {
    // Finish the loop that was playing, then jump to where the new loop begins.
    const bool yoyo = seq.loopType == LoopType::Yoyo;
    const double edge = yoyo && (seq.seqLoop & 1) ? 0 : dur;
    const double loopStart = yoyo && (loop & 1) ? dur : 0;
    const double prev = seq.seqTime;
    const uint32_t stamp = ++seq.moveStamp;
    seq.seqTime = edge;
    MoveChildren(seq, prev, edge, true);
    if (!Alive(seq) || seq.moveStamp != stamp) return;
    from = edge;
    if (edge != loopStart) {
      MoveChildren(seq, edge, loopStart, false);
      if (!Alive(seq) || seq.moveStamp != stamp) return;
      from = loopStart == 0 ? -1 : loopStart;
    }
  } else {
    from = seq.seqTime;
  }
  ++seq.moveStamp;
  seq.seqTime = to;
  seq.seqLoop = loop;
  MoveChildren(seq, from, to, true);
}

[[gnu::always_inline]] inline void TweenManager::MoveChildren(TweenState& seq, double from, double to,
                                                              bool fireCallbacks) {
  const uint32_t stamp = seq.moveStamp;
  const bool forward = to >= from;
  const size_t n = seq.items.size();
  // A move that may rewind a step or cross a passed callback looks at every item again.
  if (!(forward && from >= seq.settledTime)) seq.settledItems = 0;
  for (size_t k = forward ? seq.settledItems : 0; k < n; ++k) {
    const size_t at = forward ? k : n - 1 - k;
    SequenceItem& item = seq.items[at];
    // Items are ordered by start: from here on no step has started and no callback is crossed.
    if (forward && at >= seq.reachedItems && item.start > to) break;
    if (!item.tween) {
      const double c = item.start;
      bool crossed = forward ? (from < c && c <= to) : (to <= c && c < from);
      if (fireCallbacks && crossed && seq.callbacks[item.callback]) {
        Fire(seq, seq.callbacks[item.callback]);
        if (!Alive(seq) || seq.moveStamp != stamp) return;
      }
      if (forward && at == seq.settledItems && c <= to) Settle(seq, to);
      continue;
    }
    TweenState& child = *item.tween;
    double p = to - item.start;
    if (p < 0) {
      if (!child.startedUp) continue;  // not reached yet: its start value is read when it is
      p = 0;
    }
    if (at >= seq.reachedItems) seq.reachedItems = static_cast<uint32_t>(at + 1);
    if (child.loops == 1 && child.startedUp && child.kind != TweenKind::Sequence && p < child.duration &&
        Alive(child)) {
      // The usual frame of a single-loop step part-way through (p is at least 0 here and short of
      // the step's end, so it is neither clamped nor settled): what Goto and Render do, with the
      // loop arithmetic folded away (the loop is 0, which starts at 0).
      if (child.position == p && !child.complete) continue;
      child.position = p;
      child.loop = 0;
      child.loopStart = 0;
      const float linear = std::min(static_cast<float>(p) / child.duration, 1.0f);
      RenderValue(child, linear, 0);
      if (Alive(child)) RenderTail(child, 0, false);
      if (!Alive(seq) || seq.moveStamp != stamp) return;
      continue;
    }
    const double full = child.FullDuration();
    const bool atEnd = p >= full;
    if (atEnd) p = full;
    if (!(child.startedUp && child.position == p && child.complete == atEnd)) {
      Goto(child, p);
      if (!Alive(seq) || seq.moveStamp != stamp) return;
    }
    // At its end for this move, so for every later one that does not start earlier: its position
    // and state change only through this pass.
    if (forward && at == seq.settledItems && atEnd && child.complete && child.position == full)
      Settle(seq, to);
  }
}

bool TweenManager::Nest(TweenState& seq, TweenState& child, double at) {
  if (&seq == &child || seq.kind != TweenKind::Sequence || seq.startedUp || !Alive(child) || child.parent ||
      child.startedUp) {
    Log::Warning("tween: cannot add that tween to the sequence (ended, started, already nested or itself)");
    return false;
  }
  for (TweenState* p = seq.parent; p; p = p->parent) {
    if (p == &child) {
      Log::Warning("tween: a sequence cannot contain its own parent");
      return false;
    }
  }
  if (child.loops < 0) {
    Log::Warning("tween: endless loops inside a sequence play once");
    child.loops = 1;
  }
  at = std::isfinite(at) && at > 0 ? at : 0;
  const double start = at + child.delay;
  child.delay = 0;
  child.delayElapsed = 0;
  child.parent = &seq;
  ++staleActive_;  // its entry in active_ now names a nested tween
  auto it = std::upper_bound(seq.items.begin(), seq.items.end(), start,
                             [](double s, const SequenceItem& item) { return s < item.start; });
  seq.items.insert(it, SequenceItem{start, &child, 0});
  seq.duration = std::max(seq.duration, static_cast<float>(start + child.FullDuration()));
  seq.lastInsertTime = at;
  return true;
}

void TweenManager::AddSequenceCallback(TweenState& seq, double at, Callback callback) {
  if (seq.kind != TweenKind::Sequence || seq.startedUp || !Alive(seq)) {
    Log::Warning("tween: callbacks can only be added to a sequence before it starts");
    return;
  }
  at = std::isfinite(at) && at > 0 ? at : 0;
  auto it = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                             [](double s, const SequenceItem& item) { return s < item.start; });
  const auto index = static_cast<uint32_t>(seq.callbacks.size());
  seq.callbacks.push_back(std::move(callback));
  seq.items.insert(it, SequenceItem{at, nullptr, index});
  seq.duration = std::max(seq.duration, static_cast<float>(at));
  seq.lastInsertTime = at;
}

void TweenManager::ApplyFrom(TweenState& t, const float* fromValue, bool relative) {
  if (!Alive(t) || t.startedUp || t.valuesReady || t.kind != TweenKind::Value) return;
  Busy busy(*this);
  float from[4] = {};
  for (int i = 0; i < t.components; ++i) from[i] = fromValue[i];
  float current[4] = {};
  if (t.getter) t.getter(current);
  for (int i = 0; i < t.components; ++i) {
    t.start[i] = relative ? current[i] + from[i] : from[i];
    t.end[i] = current[i];
    t.change[i] = t.end[i] - t.start[i];
  }
  t.valuesReady = true;
  t.relative = false;
  if (t.setter) t.setter(t.start);
}

void TweenManager::CompleteTween(TweenState& t) {
  if (!Alive(t) || t.parent) return;
  Busy busy(*this);
  t.delayElapsed = t.delay;
  if (t.loops >= 0) {
    Goto(t, t.FullDuration());
  } else {
    // Endless loops complete at the end of a forward loop.
    if (!t.startedUp) Startup(t);
    if (Alive(t)) Render(t, 0, t.duration, true);
  }
  if (Alive(t)) KillNow(t);
}

void TweenManager::KillTween(TweenState& t, bool complete) {
  if (!Alive(t) || t.parent) return;  // nested tweens live and die with their sequence
  Busy busy(*this);
  if (complete) {
    CompleteTween(t);
  } else {
    KillNow(t);
  }
}

void TweenManager::KillNow(TweenState& t) {
  if (!Alive(t)) return;
  // Stale handles stop resolving before OnKill runs, so OnKill cannot touch its own tween.
  t.life = Life::Dead;
  if (++t.generation == 0) t.generation = 1;
  pendingFree_.push_back(t.index);
  if (!t.parent) ++staleActive_;  // a nested tween's entry went stale when it was nested
  Fire(t, t.onKill);
  for (SequenceItem& item : t.items) {
    if (item.tween) KillNow(*item.tween);
  }
}

void TweenManager::Fire(TweenState&, Callback& cb) {
  if (cb) cb();
}

template <class Pred>
int TweenManager::KillMatching(Pred pred, bool complete) {
  Busy busy(*this);
  // A kill's callbacks may kill again; only the outermost call uses the shared list.
  std::vector<TweenRef> nested;
  std::vector<TweenRef>& victims = killDepth_ == 0 ? killScratch_ : nested;
  ++killDepth_;
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{killDepth_};
  victims.clear();
  for (const TweenRef e : active_) {
    const TweenState& t = *slots_[e.index];
    if (Listed(t, e) && pred(t)) victims.push_back(e);
  }
  int killed = 0;
  for (TweenRef ref : victims) {
    if (TweenState* t = Resolve(ref)) {
      if (complete) {
        CompleteTween(*t);
      } else {
        KillNow(*t);
      }
      ++killed;
    }
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  return KillMatching([](const TweenState&) { return true; }, complete);
}

int TweenManager::Kill(const void* target, bool complete) {
  if (!target) return 0;
  return KillMatching([target](const TweenState& t) { return t.target == target; }, complete);
}

int TweenManager::KillById(int64_t id, bool complete) {
  return KillMatching([id](const TweenState& t) { return t.hasId && t.id == id; }, complete);
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (const TweenRef e : active_) {
    if (Listed(*slots_[e.index], e)) ++n;
  }
  return n;
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (const TweenRef e : active_) {
    const TweenState& t = *slots_[e.index];
    if (Listed(t, e) && t.target == target) return true;
  }
  return false;
}

void TweenManager::Compact() {
  if (busy_ > 0) return;
  ++busy_;  // destructors of captured callables run below and must not recurse into this
  // Stale entries are skipped by every reader (a reused record has a new generation), so they
  // are dropped only once they are a quarter of the list: a kill costs O(1) amortised.
  if (staleActive_ > 0 && static_cast<size_t>(staleActive_) * 4 >= active_.size()) {
    std::erase_if(active_, [this](TweenRef e) { return !Listed(*slots_[e.index], e); });
    staleActive_ = 0;
  }
  for (size_t i = 0; i < pendingFree_.size(); ++i) {
    uint32_t index = pendingFree_[i];
    ResetRecord(*slots_[index]);
    free_.push_back(index);
  }
  pendingFree_.clear();
  --busy_;
}

void TweenManager::ResetRecord(TweenState& t) {
  t.life = Life::Free;
  t.kind = TweenKind::Value;
  t.parent = nullptr;
  t.playing = true;
  t.startedUp = false;
  t.valuesReady = false;
  t.complete = false;
  t.unscaled = false;
  t.relative = false;
  t.delay = 0;
  t.delayElapsed = 0;
  t.duration = 0;
  t.loops = 1;
  t.loopType = LoopType::Restart;
  t.position = 0;
  t.loopStart = 0;
  t.loop = 0;
  t.completedLoops = 0;
  t.customEase.Reset();
  t.hooks = 0;
  t.target = nullptr;
  t.id = 0;
  t.hasId = false;
  t.components = 1;
  for (int i = 0; i < 4; ++i) t.start[i] = t.end[i] = t.change[i] = 0;
  t.getter.Reset();
  t.setter.Reset();
  t.jumpPower = 0;
  t.numJumps = 1;
  t.waypoints.clear();
  t.pathType = PathType::Linear;
  t.pathResolution = 10;
  t.path.Clear();
  // Captures go in step order, as they did when each callback sat in its step.
  for (const SequenceItem& item : t.items) {
    if (!item.tween) t.callbacks[item.callback].Reset();
  }
  t.items.clear();
  t.callbacks.clear();
  t.lastInsertTime = 0;
  t.seqTime = -1;
  t.seqLoop = 0;
  t.settledItems = 0;
  t.reachedItems = 0;
  t.settledTime = 0;
  t.onStart.Reset();
  t.onUpdate.Reset();
  t.onStepComplete.Reset();
  t.onComplete.Reset();
  t.onKill.Reset();
}

}  // namespace engine::tween
