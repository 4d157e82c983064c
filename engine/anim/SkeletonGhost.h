#pragma once
// A trail of fading copies behind a moving skeleton (speed boosts). Captures the
// SkeletonAnimation on its object after the pose of each frame and draws the copies just below
// it in the same sorting layer.

#include "engine/anim/GhostTrail.h"
#include "engine/render/Drawable.h"

namespace engine::anim {

class SkeletonAnimation;

class SkeletonGhost : public render::Drawable {
 public:
  bool ghostingEnabled = false;
  int maximumGhosts = 4;
  float spawnInterval = 0.05f;
  float fadeTime = 0.25f;
  runtime::Color color = {0.6f, 0.8f, 1, 0.6f};

  template <class V>
  void Visit(V& v) {
    v("ghostingEnabled", ghostingEnabled);
    v("maximumGhosts", maximumGhosts);
    v("spawnInterval", spawnInterval);
    v("fadeTime", fadeTime);
    v("color", color);
  }

  const GhostTrail& trail() const { return trail_; }

  void LateUpdate() override;
  void OnDisable() override;
  void Draw(render::DrawContext& ctx) override;

 private:
  SkeletonAnimation* Target();
  GhostTrail trail_;
  SkeletonAnimation* target_ = nullptr;
};

}  // namespace engine::anim
