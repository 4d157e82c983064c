#pragma once
// Hit feedback for a skeleton: Flash() blinks the figure's silhouette in flashColor flashCount
// times, interval seconds on and off. Drives the SkeletonAnimation on its object (or below it).

#include "engine/anim/HurtFlash.h"
#include "engine/runtime/Component.h"

namespace engine::anim {

class SkeletonAnimation;

class HurtFlashEffect : public runtime::Component {
 public:
  runtime::Color flashColor = {1, 1, 1, 0.85f};
  int flashCount = 3;
  float interval = 0.06f;

  template <class V>
  void Visit(V& v) {
    v("flashColor", flashColor);
    v("flashCount", flashCount);
    v("interval", interval);
  }

  void Flash();
  void StopFlash();
  bool flashing() const { return flash_.active(); }

  void Update() override;
  void OnDisable() override;

 private:
  SkeletonAnimation* Target();
  HurtFlash flash_;
  SkeletonAnimation* target_ = nullptr;
};

}  // namespace engine::anim
