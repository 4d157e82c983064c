#pragma once
// Fading copies of a skeleton's recent poses (a speed trail). While enabled it captures the
// drawn pose every spawnInterval seconds; each copy fades from color.a to nothing over fadeTime.
// Copies keep their world placement, so they stay behind as the figure moves. Storage is reused:
// a warm trail allocates nothing.

#include <vector>

#include "engine/anim/SkeletonRenderer.h"

namespace engine::anim {

class GhostTrail {
 public:
  bool enabled = false;
  int maxGhosts = 4;
  float spawnInterval = 0.05f;
  float fadeTime = 0.25f;
  runtime::Color color = {0.6f, 0.8f, 1, 0.6f};  // tint and starting alpha of a copy

  // Ages the copies and, when enabled and due, captures the skeleton placed by skeletonToWorld.
  void Update(float deltaTime, const Skeleton& skeleton, const runtime::Affine2& skeletonToWorld);
  // Oldest first, so newer copies lie on top; the figure itself is drawn after.
  void Draw(const runtime::Affine2& worldToScreen, render::SpriteBatch& batch,
            const SkeletonDrawStyle& style) const;
  void Clear();

  int count() const;
  // Alpha of the i-th live copy, oldest first.
  float AlphaOf(int index) const;
  const std::vector<SkeletonDrawItem>& ItemsOf(int index) const;

 private:
  struct Ghost {
    std::vector<SkeletonDrawItem> items;
    float age = 0;
    bool live = false;
  };
  const Ghost* Live(int index) const;

  std::vector<Ghost> ghosts_;  // ring, oldest at head_
  int head_ = 0;
  float sinceSpawn_ = 0;
  bool first_ = true;
};

}  // namespace engine::anim
