#pragma once
// Mix (cross-fade) durations between a rig's animations: a default plus per-pair overrides.

#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/anim/SkeletonData.h"

namespace engine::anim {

class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> skeletonData);

  const SkeletonData& skeletonData() const { return *skeletonData_; }
  const std::shared_ptr<const SkeletonData>& skeletonDataPtr() const { return skeletonData_; }

  float defaultMix = 0;  // seconds

  // False (and nothing set) when either name is not an animation of the rig or the duration is
  // negative or not finite.
  bool SetMix(std::string_view from, std::string_view to, float duration);
  void SetMix(const Animation* from, const Animation* to, float duration);
  float GetMix(const Animation* from, const Animation* to) const;

 private:
  std::shared_ptr<const SkeletonData> skeletonData_;
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

}  // namespace engine::anim
