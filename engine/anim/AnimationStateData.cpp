/*
 * Stores cross-fade times under an ordered pair of animation pointers, so walk to run and run to
 * walk are separate entries.
 */
#include "engine/anim/AnimationStateData.h"

#include <cmath>

namespace engine::anim {

AnimationStateData::AnimationStateData(std::shared_ptr<const SkeletonData> skeletonData)
    : skeletonData_(std::move(skeletonData)) {}

bool AnimationStateData::SetMix(std::string_view from, std::string_view to, float duration) {
  const Animation* a = skeletonData_->FindAnimation(from);
  const Animation* b = skeletonData_->FindAnimation(to);
  if (!a || !b || !std::isfinite(duration) || duration < 0) return false;
  SetMix(a, b, duration);
  return true;
}

void AnimationStateData::SetMix(const Animation* from, const Animation* to, float duration) {
  mixes_[{from, to}] = duration;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
  auto it = mixes_.find({from, to});
  // The default is read at lookup, so changing it later affects pairs with no override; an
  // explicit 0 still counts as an override.
  return it == mixes_.end() ? defaultMix : it->second;
}

}  // namespace engine::anim
