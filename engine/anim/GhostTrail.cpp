/*
 * Keeps a ring of fading snapshots of a skeleton's draw items. Update ages them and, at intervals,
 * captures the current pose into the slot at head_. Draw replays the live ones oldest first, so
 * newer ghosts cover older ones.
 */
#include "engine/anim/GhostTrail.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

void GhostTrail::Update(float deltaTime, const Skeleton& skeleton, const runtime::Affine2& skeletonToWorld) {
  if (!std::isfinite(deltaTime) || deltaTime < 0) deltaTime = 0;
  const int cap = std::clamp(maxGhosts, 0, 64);
  // Changing maxGhosts drops the existing ghosts and restarts the ring.
  if (static_cast<int>(ghosts_.size()) != cap) {
    ghosts_.assign(cap, Ghost{});
    head_ = 0;
  }
  for (Ghost& g : ghosts_) {
    if (!g.live) continue;
    g.age += deltaTime;
    if (g.age >= fadeTime) g.live = false;
  }
  if (!enabled || cap == 0) {
    // Existing ghosts keep fading while disabled, and the next enabled Update spawns at once.
    first_ = true;
    return;
  }
  sinceSpawn_ += deltaTime;
  if (!first_ && sinceSpawn_ < spawnInterval) return;
  // Keeps the remainder so spacing does not drift: at interval 0.1, an elapsed 0.25 spawns one
  // ghost and carries 0.05. The floor avoids fmod by zero.
  sinceSpawn_ = first_ ? 0 : std::fmod(sinceSpawn_, std::max(spawnInterval, 1e-4f));
  first_ = false;
  // Reuse the oldest slot.
  Ghost& g = ghosts_[head_];
  head_ = (head_ + 1) % cap;
  g.items.clear();
  skeleton.CollectDrawItems(g.items);
  // Stored in world space, so a ghost stays put when the skeleton moves on.
  for (SkeletonDrawItem& item : g.items) item.transform = skeletonToWorld * item.transform;
  g.age = 0;
  g.live = true;
}

void GhostTrail::Clear() {
  for (Ghost& g : ghosts_) g.live = false;
  first_ = true;
}

const GhostTrail::Ghost* GhostTrail::Live(int index) const {
  const int n = static_cast<int>(ghosts_.size());
  for (int k = 0, seen = 0; k < n; ++k) {
    // head_ is the next slot to overwrite, so walking from it goes oldest to newest.
    const Ghost& g = ghosts_[(head_ + k) % n];
    if (!g.live) continue;
    if (seen++ == index) return &g;
  }
  return nullptr;
}

int GhostTrail::count() const {
  return static_cast<int>(
      std::count_if(ghosts_.begin(), ghosts_.end(), [](const Ghost& g) { return g.live; }));
}

float GhostTrail::AlphaOf(int index) const {
  const Ghost* g = Live(index);
  if (!g || fadeTime <= 0) return 0;
  return color.a * (1 - g->age / fadeTime);
}

const std::vector<SkeletonDrawItem>& GhostTrail::ItemsOf(int index) const {
  static const std::vector<SkeletonDrawItem> none;
  const Ghost* g = Live(index);
  return g ? g->items : none;
}

void GhostTrail::Draw(const runtime::Affine2& worldToScreen, render::SpriteBatch& batch,
                      const SkeletonDrawStyle& style) const {
  for (int i = 0, n = count(); i < n; ++i) {
    SkeletonDrawStyle s = style;
    s.tint = {style.tint.r * color.r, style.tint.g * color.g, style.tint.b * color.b,
              style.tint.a * AlphaOf(i)};
    s.flash = runtime::Color::Clear();
    SkeletonRenderer::DrawItems(ItemsOf(i), worldToScreen, batch, s);
  }
}

}  // namespace engine::anim
