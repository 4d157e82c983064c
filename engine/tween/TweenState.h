#pragma once
// The pooled record behind every tween and sequence. Game code never holds one: it holds a
// TweenHandle or Sequence, which finds the record through TweenManager and only while it lives.

#include <cstdint>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"
#include "engine/tween/Path.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

using Callback = InplaceFunction<void(), 48>;
using EaseCurve = InplaceFunction<float(float), 32>;
// Values travel as up to four floats: float, Vec2, Vec3 or Color.
using ValueGetter = InplaceFunction<void(float*), 48>;
using ValueSetter = InplaceFunction<void(const float*), 48>;

enum class TweenKind : uint8_t { Value, Jump, Path, Sequence };

struct TweenState;

// Small, so the steps a sequence walks every frame share a cache line; callbacks live apart.
struct SequenceItem {
  double start = 0;             // seconds into the sequence
  TweenState* tween = nullptr;  // owned child, or nullptr for the callback callbacks[callback]
  uint32_t callback = 0;
};

// Laid out by cache line (records are line-aligned): the first holds what every frame reads of
// any tween, the second a sequence's per-frame state, the third and fourth a value tween's
// values and setter; set-up and rare state come after.
struct alignas(64) TweenState {
  enum class Life : uint8_t { Free, Alive, Dead };
  static constexpr uint8_t kHookUpdate = 1, kHookStepComplete = 2, kHookComplete = 4, kHookEase = 8;

  Life life = Life::Free;
  TweenKind kind = TweenKind::Value;
  bool playing = true;
  bool startedUp = false;
  bool complete = false;
  bool unscaled = false;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  uint8_t hooks = 0;      // kHook* bits: which per-frame callables are set, read without touching them
  int8_t components = 1;  // floats in start, change and end (0 to 4)
  int loops = 1;          // -1 forever
  float delay = 0;
  float delayElapsed = 0;
  float duration = 0;  // one loop
  int completedLoops = 0;
  uint32_t generation = 1;
  int loop = 0;
  double position = 0;           // seconds since start, all loops, after the delay
  double loopStart = 0;          // position at which loop `loop` began (saves a division per frame)
  TweenState* parent = nullptr;  // the sequence that owns this tween

  // Sequences
  std::vector<SequenceItem> items;
  double seqTime = -1;  // sequence time last shown; -1 before the first frame
  // Where a forward move's pass over the items starts and may stop. The first `settledItems`
  // items are at rest for a move that starts at or after `settledTime` (steps at their end,
  // callbacks passed); any other move resets them. Past `reachedItems` (one past the last step a
  // move has reached) nothing has started, so a forward pass stops at the first item beginning
  // after the move.
  double settledTime = 0;
  int seqLoop = 0;
  uint32_t moveStamp = 0;  // bumped per move, so a callback that moves the sequence ends the outer move
  uint32_t settledItems = 0;
  uint32_t reachedItems = 0;
  double lastInsertTime = 0;

  // Values
  float start[4] = {};
  float change[4] = {};
  uint32_t index = 0;
  int numJumps = 1;
  const void* target = nullptr;
  int64_t id = 0;
  float jumpPower = 0;
  bool hasId = false;
  bool valuesReady = false;  // start/end captured (From sets them early)
  bool relative = false;
  ValueSetter setter;
  Callback onUpdate;
  Callback onStepComplete;
  Callback onComplete;
  EaseCurve customEase;

  // Set-up
  std::vector<Callback> callbacks;  // a sequence's callbacks, named by their items
  float end[4] = {};
  ValueGetter getter;
  Callback onStart;
  Callback onKill;

  // Paths
  std::vector<runtime::Vec2> waypoints;
  PathType pathType = PathType::Linear;
  int pathResolution = 10;
  Path path;

  double FullDuration() const { return loops < 0 ? duration : static_cast<double>(duration) * loops; }
};

}  // namespace engine::tween
