#pragma once
// Fill of the gauge bars of the skeleton on its object (a health bar rig): fillPercent 0..1,
// pushed to every gauge slot each frame. The skeleton's alpha shows or hides the bar.

#include "engine/runtime/Component.h"

namespace engine::anim {

class SkeletonAnimation;

class SkeletonGauge : public runtime::Component {
 public:
  float fillPercent = 1;

  template <class V>
  void Visit(V& v) {
    v("fillPercent", fillPercent);
  }

  void LateUpdate() override;

 private:
  SkeletonAnimation* target_ = nullptr;
};

}  // namespace engine::anim
