#pragma once
// Plays animations on tracks and poses a Skeleton from them. Each track holds a current entry
// (optionally cross-fading from the previous one) and a queue. Tracks apply in index order;
// a higher track overrides only the properties its animation keys, so an upper-body attack on
// track 1 layers over the run on track 0.
//
// Notifications (start, interrupt, end, complete, event) are queued and delivered during Update,
// so callbacks may freely set or clear animations. Events and completions are counted once per
// loop in track time, with event keys firing in (last, now]; the first Update of an entry also
// fires keys at time 0. An entry that is only being mixed out fires no events.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationStateData.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/TrackEntry.h"

namespace engine::anim {

class AnimationState {
 public:
  static constexpr int kMaxTracks = 16;
  static constexpr int kPreparedEntries = 8;
  // Loops of one entry processed in a single Update; beyond this, older loops are skipped.
  static constexpr int kMaxLoopsPerUpdate = 64;

  explicit AnimationState(std::shared_ptr<AnimationStateData> data);
  explicit AnimationState(std::shared_ptr<const SkeletonData> skeletonData);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  AnimationStateData& data() { return *data_; }
  const std::shared_ptr<AnimationStateData>& dataPtr() const { return data_; }

  float timeScale = 1;

  // Replaces the track's animation (cross-fading by the mix duration). An unknown name is
  // reported once per name and returns nullptr, leaving the track as it was.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
  // Queues after the track's last entry. delay > 0: seconds after the previous entry started;
  // delay <= 0: relative to the previous entry's end (the end of its current loop when looping)
  // minus the mix duration. On an empty track it plays at once after `delay` seconds.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* AddAnimation(int track, const Animation& animation, bool loop, float delay);
  // Fades the track out to what lies beneath it over mixDuration; the track is cleared after.
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay);
  // Stops the track at once (no mixing): the pose loses its contribution on the next Apply.
  void ClearTrack(int track);
  void ClearTracks();

  TrackEntry* GetCurrent(int track) const;

  // Advances time, starts queued entries, finishes mixes and delivers notifications.
  void Update(float deltaTime);
  // Poses the skeleton: bones (and animated slots) from setup, then every track in order.
  // Call Skeleton::UpdateWorldTransform afterwards. When every playing track is fully weighted
  // and unmixed and shows the same animations at the same times as the last Apply, the pose
  // that Apply wrote is copied back instead of evaluated again (a still or finished figure).
  void Apply(Skeleton& skeleton);
  // The same pose, as the tracks stand now, written when the skeleton's pose is first read or
  // written (Skeleton::DeferPose). One skeleton at a time: the next DeferApply replaces it.
  void DeferApply(Skeleton& skeleton);
  // No track was ever set and no notification waits, so Update changes nothing, and the
  // skeleton still waits for the pose this state deferred from no track: deferring again would
  // write the same.
  bool IdleWithIdlePosePending(const Skeleton& skeleton) const {
    return tracks_.empty() && deferred_.tracks == 0 && notes_.empty() && toFree_.empty() &&
           skeleton.PosePendingFrom(&PoseDeferred, this);
  }

  // Global listeners, called after the entry's own callback. Returns an id for RemoveListener.
  using ListenerId = int;
  ListenerId AddStartListener(TrackEntry::Callback fn);
  ListenerId AddInterruptListener(TrackEntry::Callback fn);
  ListenerId AddEndListener(TrackEntry::Callback fn);
  ListenerId AddCompleteListener(TrackEntry::Callback fn);
  ListenerId AddEventListener(TrackEntry::EventCallback fn);
  void RemoveListener(ListenerId id);

  // Increments whenever tracks change, so a drawer can re-pose before drawing.
  unsigned version() const { return version_; }

 private:
  enum class Note { Start, Interrupt, End, Complete, Event };
  struct Notification {
    Note type;
    TrackEntry* entry;
    const Event* event;
  };
  struct Listener {
    ListenerId id;
    Note type;
    TrackEntry::Callback entryFn;
    TrackEntry::EventCallback eventFn;
  };

  bool ValidTrack(int track) const;
  const Animation* Find(std::string_view name) const;
  TrackEntry* NewEntry(int track, const Animation& animation, bool loop, const TrackEntry* last);
  void SetCurrent(int track, TrackEntry* entry, bool interrupt);
  void EndEntry(TrackEntry* entry);       // queues End for the entry and its mixing chain
  void DisposeQueued(TrackEntry* entry);  // frees the entries queued after `entry`
  void Advance(TrackEntry* entry, float delta, bool notify);
  // The events and completions of an entry advanced from `start` (`last`: -1 on its first update)
  // to `now`.
  void QueueKeys(TrackEntry* entry, float last, float start, float now);
  void UpdateMixingFrom(TrackEntry* to, float delta);

  // Everything posing reads of the tracks, taken when the pose is asked for: an entry (its
  // animation, time shown and mix weight as the newer side of a mix) and those it mixes from.
  static constexpr int kMaxMixChain = 6;  // entries fading out at once on one track
  struct Step {
    const Animation* animation;
    float time;
    float weight;
  };
  struct TrackPose {
    bool shown;  // an entry that has started
    float alpha;
    int chain;  // steps used: 1 for an unmixed entry
    Step steps[kMaxMixChain + 1];
  };
  struct PoseSnapshot {
    int tracks = 0;
    TrackPose track[kMaxTracks];
  };
  void Snapshot(PoseSnapshot& out) const;
  static void PoseDeferred(void* self, Skeleton& skeleton);
  void ApplySnapshot(const PoseSnapshot& snapshot, Skeleton& skeleton);
  void ApplyTracks(const PoseSnapshot& snapshot, Skeleton& skeleton);
  void Evaluate(const TrackPose& track, int step, Pose& out, int depth, const std::vector<BoneData>& setup);
  Pose& Scratch(int depth, const Pose& like);
  // What a fully weighted, unmixed track shows: serial 0 for a track that shows nothing.
  struct Shown {
    uint64_t serial;
    float time;
    bool operator==(const Shown& o) const;
  };
  // Fills `out` (kMaxTracks) and returns the track count, or -1 if some track blends.
  static int ShownTracks(const PoseSnapshot& snapshot, Shown* out);
  static bool Reusable(const PoseSnapshot& snapshot, const SkeletonData& rig);
  void Queue(Note type, TrackEntry* entry, const Event* event = nullptr) {
    notes_.push_back({type, entry, event});
  }
  void Drain() {
    if (!notes_.empty() || !toFree_.empty()) DrainNotes();
  }
  void DrainNotes();
  ListenerId AddListener(Note type, TrackEntry::Callback fn, TrackEntry::EventCallback efn);

  std::shared_ptr<AnimationStateData> data_;
  std::vector<TrackEntry*> tracks_;
  std::deque<TrackEntry> entries_;
  // Freed entries, oldest first from freeHead_: reused in the order they were freed, in a vector
  // (a deque used as a queue allocates a block every few dozen frees).
  std::vector<TrackEntry*> free_;
  std::size_t freeHead_ = 0;
  std::vector<TrackEntry*> toFree_;
  std::vector<Notification> notes_;
  std::vector<Listener> listeners_;
  std::vector<Pose> scratch_;
  ListenerId nextListener_ = 1;
  bool draining_ = false;
  unsigned version_ = 0;
  PoseSnapshot eager_, deferred_;
  // Per track: the timelines its animation need not write under the fully weighted tracks above.
  struct SkipFlags {
    const Animation* animation = nullptr;
    std::vector<const Animation*> above;
    std::vector<uint8_t> flags;
  };
  SkipFlags skips_[kMaxTracks];
  // What the last Apply showed; the kept pose: what it showed, for which rig, the bones and
  // slots it wrote, and the skeleton and pose generation it left.
  Shown last_[kMaxTracks];
  int lastTracks_ = -1;
  Shown applied_[kMaxTracks];
  int appliedTracks_ = -1;  // -1: nothing kept
  const SkeletonData* appliedRig_ = nullptr;
  Pose appliedPose_;
  uint64_t appliedSkeleton_ = 0;
  unsigned appliedGeneration_ = 0;
};

}  // namespace engine::anim
