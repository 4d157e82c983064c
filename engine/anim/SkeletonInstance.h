#pragma once
// A rig brought to life: its Skeleton and AnimationState, advanced and posed together. The
// world and interface skeleton components share it. Always valid: a rig that fails to load
// leaves an empty one (one bone, nothing drawn, every animation reported missing), so callers
// never need to check before use.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"

namespace engine::anim {

class SkeletonInstance {
 public:
  SkeletonInstance();

  // Replaces skeleton and state with fresh ones for the rig (nullptr: the empty rig). False for
  // the empty rig.
  bool Initialize(std::shared_ptr<const SkeletonData> data);
  // Loads by rig name, dresses it in the named skin ("" keeps the default) and starts the
  // named animation on track 0 ("" for none).
  bool Initialize(std::string_view rigName, std::string_view skin, std::string_view animation, bool loop);
  bool valid() const { return valid_; }

  Skeleton& skeleton() { return *skeleton_; }
  AnimationState& state() { return *state_; }
  const Skeleton& skeleton() const { return *skeleton_; }

  // Advances the state by deltaTime (events fire here), then poses.
  void Update(float deltaTime) {
    if (listeners_.empty() && state_->IdleWithIdlePosePending(*skeleton_)) {
      // A figure that never played anything (a gauge): updating the state would change nothing
      // and posing would defer the same pose again; only the root placement is taken anew.
      skeleton_->DeferWorldTransform();
      posedVersion_ = state_->version();
      return;
    }
    UpdateAndPose(deltaTime);
  }
  // Applies the state, runs the update-local listeners, composes world transforms. What no
  // listener needs waits until the skeleton is read (AnimationState::DeferApply,
  // Skeleton::DeferWorldTransform).
  void Pose();
  // Poses again if animations were set or cleared since the last pose.
  void PoseIfChanged();

  // Called after the animation has written the local pose and before world transforms: the
  // place for bone overrides that follow a target (an aiming arm).
  using UpdateLocal = std::function<void(Skeleton&)>;
  int AddUpdateLocalListener(UpdateLocal fn);
  void RemoveUpdateLocalListener(int id);

  // Largest distance of any attachment's outline from its bone, in bone units: culling margin.
  float attachmentReach() const { return reach_; }

 private:
  void UpdateAndPose(float deltaTime);

  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  struct Listener {
    int id;
    UpdateLocal fn;
  };
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  bool posing_ = false;  // listeners run: removals wait until they are done
  unsigned posedVersion_ = ~0u;
  float reach_ = 0;
  bool valid_ = false;
};

}  // namespace engine::anim
