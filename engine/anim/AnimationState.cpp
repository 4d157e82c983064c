/*
 * Plays animations on numbered tracks and turns them into a skeleton pose. The Set and Add calls
 * link pooled entries: the current one sits in tracks_, queued ones follow through next_, and
 * those fading out hang behind it through mixingFrom_. Update moves time on, promotes queued
 * entries and queues notes; DrainNotes delivers these and only then returns ended entries to the
 * pool. Posing works from a snapshot of the tracks, taken by Apply or DeferApply, and
 * ApplySnapshot reuses an earlier result when the same tracks show at the same times.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "engine/runtime/Log.h"

namespace engine::anim {

namespace {
// Without a mix duration the entry has full weight at once; otherwise 0.1 s into a mix of 0.4 s
// gives 0.25.
float MixWeight(const TrackEntry& e) {
  return e.mixDuration > 0 ? std::min(1.0f, e.mixTime() / e.mixDuration) : 1.0f;
}
}  // namespace

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data) : data_(std::move(data)) {
  // Evaluate holds references into scratch_ across recursion: it must never reallocate. Every
  // depth is sized for this skeleton up front, and a few entries are made, so a deep mix or a
  // busy moment in play allocates nothing.
  scratch_.resize(kMaxMixChain + 2);
  const SkeletonData& skeleton = data_->skeletonData();
  // Pose 0 is the layer buffer of ApplyTracks; Evaluate takes the ones from 1 up to kMaxMixChain,
  // one per level of mixing.
  for (Pose& p : scratch_) {
    p.bones.resize(skeleton.bones().size());
    p.slots.resize(skeleton.slots().size());
  }
  appliedPose_ = scratch_.front();
  // free_ and tracks_ hold raw pointers into entries_, so its elements must not move when it
  // grows. The doubled reserve leaves DrainNotes room to append returned entries without
  // allocating.
  for (int i = 0; i < kPreparedEntries; ++i) free_.push_back(&entries_.emplace_back());
  free_.reserve(free_.size() * 2);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> skeletonData)
    : AnimationState(std::make_shared<AnimationStateData>(std::move(skeletonData))) {}

// The upper bound matters beyond tracks_: ApplySnapshot and ApplyTracks use arrays of kMaxTracks
// elements indexed by track.
bool AnimationState::ValidTrack(int track) const {
  if (track >= 0 && track < kMaxTracks) return true;
  runtime::Log::Warning("animation track ", track, " is out of range 0..", kMaxTracks - 1);
  return false;
}

const Animation* AnimationState::Find(std::string_view name) const {
  const Animation* a = data_->skeletonData().FindAnimation(name);
  if (!a) data_->skeletonData().ReportMissingAnimation(name);
  return a;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track] : nullptr;
}

TrackEntry* AnimationState::NewEntry(int track, const Animation& animation, bool loop,
                                     const TrackEntry* last) {
  TrackEntry* e;
  // free_ is a queue read at freeHead_ and refilled at the back, so the entry that ended longest
  // ago is reused first. Reading its last element empties it and moves the head back to 0.
  if (freeHead_ < free_.size()) {
    e = free_[freeHead_++];
    if (freeHead_ == free_.size()) {
      free_.clear();
      freeHead_ = 0;
    }
  } else {
    e = &entries_.emplace_back();
  }
  e->Reset(&animation, track, loop);
  e->mixDuration = last ? data_->GetMix(last->animation_, &animation) : 0;
  return e;
}

void AnimationState::SetCurrent(int track, TrackEntry* entry, bool interrupt) {
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1, nullptr);
  TrackEntry* from = tracks_[track];
  tracks_[track] = entry;
  entry->mixingFrom_ = from;
  entry->mixTime_ = 0;
  if (from) {
    if (interrupt) Queue(Note::Interrupt, from);
    // Keep the chain of entries fading out bounded: the oldest simply end.
    int depth = 1;
    for (TrackEntry* f = from; f->mixingFrom_; f = f->mixingFrom_) {
      // depth counts the entries fading out, starting with from. A limit of 4 would keep three of
      // them and end the fourth with all behind it; the link is cut so that the chain no longer
      // reaches ended entries.
      if (++depth >= kMaxMixChain) {
        EndEntry(f->mixingFrom_);
        f->mixingFrom_ = nullptr;
        break;
      }
    }
  }
  Queue(Note::Start, entry);
  ++version_;
}

void AnimationState::EndEntry(TrackEntry* entry) {
  for (TrackEntry* e = entry; e; e = e->mixingFrom_) {
    // An entry put into toFree_ twice would later be handed out to two users at once; the flag
    // prevents that.
    if (e->ended_) continue;
    e->ended_ = true;
    Queue(Note::End, e);
    toFree_.push_back(e);
  }
}

void AnimationState::DisposeQueued(TrackEntry* entry) {
  TrackEntry* n = entry->next_;
  entry->next_ = nullptr;
  while (n) {
    TrackEntry* after = n->next_;
    n->ended_ = true;  // never started: no notifications
    toFree_.push_back(n);
    n = after;
  }
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* a = Find(name);
  return a ? SetAnimation(track, *a, loop) : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
  if (!ValidTrack(track)) return nullptr;
  TrackEntry* cur = GetCurrent(track);
  bool interrupt = true;
  if (cur) {
    DisposeQueued(cur);
    // Take A playing, then B and C set with no update between: B is interrupted and ended at once,
    // and C mixes from A with the A to C duration. A was already interrupted when B replaced it,
    // hence interrupt = false. Clearing B's mixingFrom_ leaves A to C alone.
    if (!cur->updated_) {
      // Never shown: replace it outright and mix from whatever it was mixing from.
      tracks_[track] = cur->mixingFrom_;
      Queue(Note::Interrupt, cur);
      Queue(Note::End, cur);
      cur->ended_ = true;
      toFree_.push_back(cur);
      cur->mixingFrom_ = nullptr;
      cur = tracks_[track];
      interrupt = false;
    }
  }
  TrackEntry* e = NewEntry(track, animation, loop, cur);
  SetCurrent(track, e, interrupt);
  return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* a = Find(name);
  return a ? AddAnimation(track, *a, loop, delay) : nullptr;
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation& animation, bool loop, float delay) {
  if (!ValidTrack(track)) return nullptr;
  if (!std::isfinite(delay)) delay = 0;
  TrackEntry* last = GetCurrent(track);
  while (last && last->next_) last = last->next_;
  TrackEntry* e = NewEntry(track, animation, loop, last);
  if (!last) {
    SetCurrent(track, e, true);
    e->delay = std::max(0.0f, delay);
    return e;
  }
  // A delay of 0 or less counts from the end of the last entry, less the mix. For a current 2 s
  // loop at track time 4.5 the end is 2 * (2 + 1) = 6, so delay 0 with a 0.3 s mix gives 5.7. A
  // positive delay is used as given, in the last entry's track time.
  if (delay <= 0) {
    float d = last->animation_->duration();
    float end = d;
    if (last->loop && d > 0 && last == tracks_[track]) end = d * (std::floor(last->trackTime / d) + 1);
    delay = std::max(0.0f, delay + end - e->mixDuration);
  }
  e->delay = delay;
  last->next_ = e;
  ++version_;
  return e;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  TrackEntry* e = SetAnimation(track, Animation::Empty(), false);
  if (e) e->mixDuration = std::isfinite(mixDuration) ? std::max(0.0f, mixDuration) : 0;
  return e;
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  mixDuration = std::isfinite(mixDuration) ? std::max(0.0f, mixDuration) : 0;
  TrackEntry* e = AddAnimation(track, Animation::Empty(), false, delay);
  if (!e) return nullptr;
  // AddAnimation subtracted the mix from the data; this swaps it for the requested one. With an
  // end at 2, a stored mix of 0.2 and a requested 0.5, the delay goes from 1.8 to 1.5. An entry
  // that started at once has no predecessor's end to count from.
  if (delay <= 0 && e != tracks_[track]) e->delay = std::max(0.0f, e->delay + e->mixDuration - mixDuration);
  e->mixDuration = mixDuration;
  return e;
}

void AnimationState::ClearTrack(int track) {
  TrackEntry* cur = GetCurrent(track);
  if (!cur) return;
  DisposeQueued(cur);
  EndEntry(cur);
  tracks_[track] = nullptr;
  ++version_;
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

inline void AnimationState::Advance(TrackEntry* e, float delta, bool notify) {
  const float last = e->updated_ ? e->trackTime : -1.0f;  // first update includes time 0
  const float start = e->trackTime;
  const float now = start + delta;
  e->trackTime = now;
  e->updated_ = true;
  // Entries fading out are advanced with notify off, so they play on without event or Complete
  // notes. A step backwards reports nothing either.
  if (!notify || delta < 0) return;
  const Animation& a = *e->animation_;
  if (a.events().empty()) {
    // Most steps queue nothing: the tests QueueKeys starts with, without the call.
    const float d = a.duration();
    if (!e->loop || d <= 0) {
      if (!(d > last && d <= now)) return;
    } else {
      const float inv = a.inverseDuration();
      if (static_cast<long>(std::floor(std::max(start, 0.0f) * inv)) ==
              static_cast<long>(std::floor(now * inv)) &&
          last >= 0)
        return;
    }
  }
  QueueKeys(e, last, start, now);
}

void AnimationState::QueueKeys(TrackEntry* e, float last, float start, float now) {
  const Animation& a = *e->animation_;
  const float d = a.duration();
  const auto& events = a.events();
  if (!e->loop || d <= 0) {
    for (const Event& ev : events)
      if (ev.time > last && ev.time <= now) Queue(Note::Event, e, &ev);
    if (d > last && d <= now) Queue(Note::Complete, e);
    return;
  }
  const float inv = a.inverseDuration();
  // Looping entries test each loop the step touches against the span after last, up to and
  // including now. With duration 1, an event at 0.25 and a step from 0.9 to 1.3, loop 0 queues
  // Complete at 1.0 and loop 1 the event at 1.25, in the order they happened.
  long kFirst = static_cast<long>(std::floor(std::max(start, 0.0f) * inv));
  long kLast = static_cast<long>(std::floor(now * inv));
  if (events.empty() && kFirst == kLast && last >= 0) return;  // no key and no loop end inside
  // A huge step reports only its latest kMaxLoopsPerUpdate loops, which bounds the notes queued.
  if (kLast - kFirst >= kMaxLoopsPerUpdate) kFirst = kLast - kMaxLoopsPerUpdate + 1;
  for (long k = kFirst; k <= kLast; ++k) {
    const float base = static_cast<float>(k) * d;
    for (const Event& ev : events) {
      float t = base + ev.time;
      if (t > last && t <= now) Queue(Note::Event, e, &ev);
    }
    float end = base + d;
    if (end > last && end <= now) Queue(Note::Complete, e);
  }
}

void AnimationState::UpdateMixingFrom(TrackEntry* to, float delta) {
  TrackEntry* from = to->mixingFrom_;
  if (!from) return;
  // The deepest pair goes first, so a finished mix further back is dropped before this one is
  // judged. The old entry runs at its own timeScale while mixTime_ counts unscaled state seconds.
  UpdateMixingFrom(from, delta);
  Advance(from, delta * from->timeScale, false);
  to->mixTime_ += delta;
  if (to->mixTime_ >= to->mixDuration) {
    to->mixingFrom_ = nullptr;
    EndEntry(from);
  }
}

void AnimationState::Update(float deltaTime) {
  // Delivers what Set, Add and Clear calls have queued before time moves, so callbacks see Start
  // before any note of this step. The drain at the end delivers the step's own notes.
  Drain();
  if (!std::isfinite(deltaTime)) deltaTime = 0;
  const float delta = deltaTime * timeScale;
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
    if (TrackEntry* cur = tracks_[i];
        cur && cur->delay <= 0 && !cur->next_ && !cur->mixingFrom_ && !cur->IsEmptyAnimation()) {
      // Started, nothing queued, nothing mixing, nothing to fade out: only time passes (what the
      // loop below does for it, without its bookkeeping).
      Advance(cur, delta * cur->timeScale, true);
      continue;
    }
    float remaining = delta;  // state seconds left for this track
    // Bounds the passes per step, so a long queue of entries due at once cannot hold the loop.
    for (int guard = 0; guard < 32 && tracks_[i]; ++guard) {
      TrackEntry* cur = tracks_[i];
      float d = remaining * cur->timeScale;
      if (cur->delay > 0) {
        cur->delay -= d;
        if (cur->delay > 0) break;
        // Only the time beyond the delay is played: a delay of 0.1 and a step of 0.25 leave 0.15.
        d = -cur->delay;
        cur->delay = 0;
        remaining = cur->timeScale != 0 ? d / cur->timeScale : 0;
      }
      TrackEntry* next = cur->next_;
      if (next && cur->trackTime + d >= next->delay) {
        // The queued entry takes over part-way through this step.
        float used = std::max(0.0f, next->delay - cur->trackTime);
        // delay and trackTime are in the entry's own time, remaining in state seconds. At
        // timeScale 2 with 0.25 s left, track time 0.9 and the next entry due at 1.0, used is 0.1,
        // which takes 0.05 s, and the next entry gets the other 0.2 s.
        float usedSeconds = cur->timeScale != 0 ? used / cur->timeScale : 0;
        Advance(cur, used, true);
        UpdateMixingFrom(cur, usedSeconds);
        remaining = std::max(0.0f, remaining - usedSeconds);
        cur->next_ = nullptr;
        // The delay was measured on the previous entry's clock. Left in place, the next pass would
        // take it as a wait before the start.
        next->delay = 0;
        SetCurrent(i, next, true);
        continue;
      }
      Advance(cur, d, true);
      UpdateMixingFrom(cur, remaining);
      if (cur->IsEmptyAnimation() && !cur->mixingFrom_ && !cur->next_) {
        EndEntry(cur);  // faded out completely: nothing left on the track
        tracks_[i] = nullptr;
        ++version_;
      }
      break;
    }
  }
  Drain();
}

Pose& AnimationState::Scratch(int depth, const Pose& like) {
  // Growing here would invalidate the references Evaluate holds. The constructor's sizing covers
  // the depths it uses. The pose still has old contents, so callers copy over it first.
  if (static_cast<int>(scratch_.size()) <= depth) scratch_.resize(static_cast<std::size_t>(depth) + 1);
  Pose& p = scratch_[depth];
  p.bones.resize(like.bones.size());
  p.slots.resize(like.slots.size());
  return p;
}

bool AnimationState::Shown::operator==(const Shown& o) const {
  // Comparing bits makes a NaN equal to itself and 0 different from -0; a mismatch only costs
  // posing again.
  return serial == o.serial && std::bit_cast<uint32_t>(time) == std::bit_cast<uint32_t>(o.time);
}

// Copies times, weights and alpha out of the entries, so a deferred pose does not depend on
// entries that have since advanced or been reused. The animations are kept by pointer and must
// outlive the snapshot. Step 0 is the current entry, with older ones behind it.
void AnimationState::Snapshot(PoseSnapshot& out) const {
  const int n = static_cast<int>(tracks_.size());
  out.tracks = n;
  for (int i = 0; i < n; ++i) {
    TrackPose& t = out.track[i];
    const TrackEntry* e = tracks_[i];
    if (!e || !(e->delay <= 0)) {
      t.shown = false;
      t.chain = 0;
      continue;
    }
    t.shown = true;
    t.alpha = e->alpha;
    if (!e->mixingFrom_) {  // most tracks
      t.steps[0] = {e->animation_, e->AnimationTime(), MixWeight(*e)};
      t.chain = 1;
      continue;
    }
    // Entries deeper than Evaluate reaches are left out.
    int chain = 0;
    for (; e && chain < kMaxMixChain + 1; e = e->mixingFrom_)
      t.steps[chain++] = {e->animation_, e->AnimationTime(), MixWeight(*e)};
    t.chain = chain;
  }
}

int AnimationState::ShownTracks(const PoseSnapshot& s, Shown* out) {
  for (int i = 0; i < s.tracks; ++i) {
    const TrackPose& t = s.track[i];
    if (!t.shown) {
      out[i] = {0, 0};
      continue;
    }
    // With mixing or partial alpha the pose also depends on weights, which Shown does not hold, so
    // -1 rules out reuse.
    if (t.chain > 1 || !(t.alpha >= 1)) return -1;
    out[i] = {t.steps[0].animation->serial(), t.steps[0].time};
  }
  return s.tracks;
}

void AnimationState::Apply(Skeleton& skeleton) {
  skeleton.FlushPendingPose();  // a pose still waiting was there before this one
  Snapshot(eager_);
  ApplySnapshot(eager_, skeleton);
}

void AnimationState::PoseDeferred(void* self, Skeleton& skeleton) {
  auto* state = static_cast<AnimationState*>(self);
  state->ApplySnapshot(state->deferred_, skeleton);
}

// The skeleton keeps a pointer to this state, which must stay alive at the same address until the
// pose runs. There is one deferred_ snapshot, so deferring again before that replaces it.
void AnimationState::DeferApply(Skeleton& skeleton) {
  Snapshot(deferred_);
  skeleton.DeferPose(&PoseDeferred, this);
}

void AnimationState::ApplySnapshot(const PoseSnapshot& snapshot, Skeleton& skeleton) {
  // Unmixed, fully weighted tracks write absolute values over a pose reset to setup, so what
  // they write depends only on their animations and times: the same again is the same pose.
  Shown shown[kMaxTracks];
  const int shownTracks = ShownTracks(snapshot, shown);
  const SkeletonData& rig = skeleton.data();
  // Both counts are -1 when there is nothing to compare, so the test for >= 0 has to come first.
  const bool same = shownTracks >= 0 && shownTracks == appliedTracks_ && &rig == appliedRig_ &&
                    std::equal(shown, shown + shownTracks, applied_);
  if (same && skeleton.serial() == appliedSkeleton_ && skeleton.poseGeneration() == appliedGeneration_)
    return;  // nothing has written the pose since this state wrote it
  const Pose& current = std::as_const(skeleton).pose();
  if (same && current.bones.size() == appliedPose_.bones.size() &&
      current.slots.size() == appliedPose_.slots.size()) {
    Pose& pose = skeleton.pose();
    std::copy(appliedPose_.bones.begin(), appliedPose_.bones.end(), pose.bones.begin());
    const auto& sd = rig.slots();
    // Slots not marked animated are left as they are, since their values do not come from this
    // cache.
    for (size_t i = 0; i < sd.size(); ++i)
      if (sd[i].animated) pose.slots[i] = appliedPose_.slots[i];
  } else {
    ApplyTracks(snapshot, skeleton);
    // Kept only once the same tracks show twice running: a moving figure never repeats.
    const bool repeated = shownTracks >= 0 && shownTracks == lastTracks_ &&
                          std::equal(shown, shown + shownTracks, last_) && Reusable(snapshot, rig);
    // Must follow the comparison with last_ above. For a figure held at one time, the first call
    // poses it, the second poses again and saves the result, and the third returns early or copies
    // the saved pose.
    if (shownTracks >= 0) std::copy(shown, shown + shownTracks, last_);
    lastTracks_ = shownTracks;
    appliedTracks_ = -1;
    if (!repeated) return;
    std::copy(shown, shown + shownTracks, applied_);
    appliedTracks_ = shownTracks;
    appliedRig_ = &rig;
    appliedPose_.bones.assign(current.bones.begin(), current.bones.end());
    appliedPose_.slots.assign(current.slots.begin(), current.slots.end());
  }
  // Read after this call's own writes, so a later mismatch means that something else has touched
  // the pose.
  appliedSkeleton_ = skeleton.serial();
  appliedGeneration_ = skeleton.poseGeneration();
}

bool AnimationState::Reusable(const PoseSnapshot& snapshot, const SkeletonData& rig) {
  // Every slot these animations write must be one the reset restores.
  for (int i = 0; i < snapshot.tracks; ++i) {
    const TrackPose& t = snapshot.track[i];
    if (!t.shown) continue;
    // Looking at step 0 alone is enough: this runs only when ShownTracks found no mixing track.
    for (int slot : t.steps[0].animation->slotTargets())
      if (slot < 0 || static_cast<size_t>(slot) >= rig.slots().size() || !rig.slots()[slot].animated)
        return false;
  }
  return true;
}

void AnimationState::Evaluate(const TrackPose& track, int step, Pose& out, int depth,
                              const std::vector<BoneData>& setup) {
  const Step& e = track.steps[step];
  // from starts as a copy of the pose below, takes the older entries, then is blended towards this
  // one. If they give 10 and 20 for a field and the weight is 0.25, the result is 12.5. Fields
  // that neither writes are equal on both sides and stay put. The oldest step is applied in full.
  if (step + 1 < track.chain && depth < kMaxMixChain + 1) {
    Pose& from = Scratch(depth, out);
    std::copy(out.bones.begin(), out.bones.end(), from.bones.begin());
    std::copy(out.slots.begin(), out.slots.end(), from.slots.begin());
    Evaluate(track, step + 1, from, depth + 1, setup);
    e.animation->Apply(setup, out, e.time);
    // out = from + (out - from) * w
    from.BlendTowards(out, e.weight);
    std::swap(from.bones, out.bones);
    std::swap(from.slots, out.slots);
    return;
  }
  e.animation->Apply(setup, out, e.time);
}

void AnimationState::ApplyTracks(const PoseSnapshot& snapshot, Skeleton& skeleton) {
  skeleton.ResetAnimatedToSetup();
  Pose& pose = skeleton.pose();
  const auto& setup = skeleton.data().bones();
  // Animations of fully weighted, unmixed tracks: lower tracks need not write what they key.
  const Animation* opaque[kMaxTracks];
  int opaqueAbove[kMaxTracks + 1];
  const int n = snapshot.tracks;
  int count = 0;
  opaqueAbove[n] = 0;
  for (int i = n - 1; i >= 0; --i) {
    // Walking down from the top lists the highest track first. With three opaque tracks the counts
    // are 0 for track 2, 1 for track 1 and 2 for track 0, so each track's overriders are a prefix
    // of opaque.
    opaqueAbove[i] = count;
    const TrackPose& t = snapshot.track[i];
    if (t.shown && t.chain == 1 && t.alpha >= 1) opaque[count++] = t.steps[0].animation;
  }
  for (int i = 0; i < n; ++i) {
    const TrackPose& t = snapshot.track[i];
    if (!t.shown) continue;
    float alpha = std::clamp(t.alpha, 0.0f, 1.0f);
    if (t.chain == 1 && alpha >= 1) {
      // opaque[0 .. opaqueAbove[i]) are the tracks above this one; the track keeps the flags
      // for its animation under them until either changes.
      const int above = opaqueAbove[i];
      const uint8_t* skip = nullptr;
      if (above > 0) {
        SkipFlags& f = skips_[i];
        if (f.animation != t.steps[0].animation || f.above.size() != static_cast<size_t>(above) ||
            !std::equal(f.above.begin(), f.above.end(), opaque)) {
          f.animation = t.steps[0].animation;
          f.above.assign(opaque, opaque + above);
          f.animation->OverriddenBy(opaque, above, f.flags);
        }
        skip = f.flags.data();
      }
      t.steps[0].animation->Apply(setup, pose, t.steps[0].time, skip);
      continue;
    }
    // The layer starts from what the lower tracks produced, so properties this track does not key
    // survive the blend at any alpha.
    Pose& layer = Scratch(0, pose);
    std::copy(pose.bones.begin(), pose.bones.end(), layer.bones.begin());
    std::copy(pose.slots.begin(), pose.slots.end(), layer.slots.begin());
    Evaluate(t, 0, layer, 1, setup);
    pose.BlendTowards(layer, alpha);
  }
}

AnimationState::ListenerId AnimationState::AddListener(Note type, TrackEntry::Callback fn,
                                                       TrackEntry::EventCallback efn) {
  // Id 0 marks a removed listener, so nextListener_ must never hand it out.
  ListenerId id = nextListener_++;
  listeners_.push_back({id, type, std::move(fn), std::move(efn)});
  return id;
}

AnimationState::ListenerId AnimationState::AddStartListener(TrackEntry::Callback fn) {
  return AddListener(Note::Start, std::move(fn), nullptr);
}
AnimationState::ListenerId AnimationState::AddInterruptListener(TrackEntry::Callback fn) {
  return AddListener(Note::Interrupt, std::move(fn), nullptr);
}
AnimationState::ListenerId AnimationState::AddEndListener(TrackEntry::Callback fn) {
  return AddListener(Note::End, std::move(fn), nullptr);
}
AnimationState::ListenerId AnimationState::AddCompleteListener(TrackEntry::Callback fn) {
  return AddListener(Note::Complete, std::move(fn), nullptr);
}
AnimationState::ListenerId AnimationState::AddEventListener(TrackEntry::EventCallback fn) {
  return AddListener(Note::Event, nullptr, std::move(fn));
}

void AnimationState::RemoveListener(ListenerId id) {
  for (Listener& l : listeners_)
    if (l.id == id) l.id = 0;  // compacted after delivery, so removal is safe from a callback
  // During delivery DrainNotes walks the list by index, and erasing would shift listeners under
  // it; it removes the marked ones itself at the end.
  if (!draining_)
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.id == 0; }),
        listeners_.end());
}

namespace {

// A callback runs moved out of its slot, which holds a placeholder meanwhile: moving allocates
// nothing where copying a large capture would. Afterwards the callback goes back unless it
// replaced or cleared its slot while it ran.
void HeldEntry(TrackEntry&) {}
void HeldEvent(TrackEntry&, const Event&) {}

template <class Fn, class Held, class... Args>
void RunHeld(Fn& slot, Held held, Args&... args) {
  Fn fn = std::move(slot);
  // A moved-from std::function has no specified content, so the placeholder is assigned
  // explicitly. If the callback triggers itself, the inner call reaches the placeholder and does
  // nothing.
  slot = held;
  fn(args...);
  const Held* still = slot.template target<Held>();
  if (still && *still == held) slot = std::move(fn);
}

}  // namespace

void AnimationState::DrainNotes() {
  // A callback may call Update, which leads back here. The inner call returns, and the outer loop
  // picks up the new notes because it reads notes_.size() on each pass.
  if (draining_) return;
  draining_ = true;
  for (size_t i = 0; i < notes_.size(); ++i) {
    // A copy, because a callback that queues notes may make notes_ reallocate.
    const Notification n = notes_[i];
    TrackEntry& e = *n.entry;
    TrackEntry::Callback* own = nullptr;
    switch (n.type) {
      case Note::Start:
        own = &e.onStart;
        break;
      case Note::Interrupt:
        own = &e.onInterrupt;
        break;
      case Note::End:
        own = &e.onEnd;
        break;
      case Note::Complete:
        own = &e.onComplete;
        break;
      case Note::Event:
        break;
    }
    if (n.type == Note::Event) {
      if (e.onEvent) RunHeld(e.onEvent, &HeldEvent, e, *n.event);
    } else if (own && *own) {
      RunHeld(*own, &HeldEntry, e);
    }
    // Listeners added during delivery wait for the next notification.
    size_t count = listeners_.size();
    for (size_t l = 0; l < count; ++l) {
      if (listeners_[l].id == 0 || listeners_[l].type != n.type) continue;
      // Through the index each time: listeners added meanwhile may move the list.
      if (n.type == Note::Event) {
        auto fn = std::move(listeners_[l].eventFn);
        listeners_[l].eventFn = &HeldEvent;
        fn(e, *n.event);
        auto* still = listeners_[l].eventFn.target<void (*)(TrackEntry&, const Event&)>();
        if (still && *still == &HeldEvent) listeners_[l].eventFn = std::move(fn);
      } else {
        auto fn = std::move(listeners_[l].entryFn);
        listeners_[l].entryFn = &HeldEntry;
        fn(e);
        auto* still = listeners_[l].entryFn.target<void (*)(TrackEntry&)>();
        if (still && *still == &HeldEntry) listeners_[l].entryFn = std::move(fn);
      }
    }
  }
  notes_.clear();
  // Drops the used front of the queue before appending would exceed the capacity. With capacity
  // 16, size 14, head 10 and 4 entries returning, 18 would not fit, but 4 + 4 does.
  if (freeHead_ > 0 && free_.size() + toFree_.size() > free_.capacity()) {
    free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(freeHead_));
    freeHead_ = 0;
  }
  // Only now may the entries be reused: until this point a queued note could still point at them.
  for (TrackEntry* e : toFree_) free_.push_back(e);
  toFree_.clear();
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.id == 0; }),
      listeners_.end());
  draining_ = false;
}

}  // namespace engine::anim
