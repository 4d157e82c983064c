/*
 * Combines the settings of the enabled groups on a component and its ancestors, walking from the
 * component upward. Alphas multiply, while a flag query can stop at the first false. Chain
 * remembers the groups it found, so repeated interactability queries can skip the walk.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/runtime/GameObject.h"

namespace engine::ui {

namespace {
// f returns false to end the walk early. A group with ignoreParentGroups is itself still applied
// before the walk stops.
template <class F>
void ForEachGroup(const runtime::Component& c, F&& f) {
  for (const runtime::Transform* t = &c.transform(); t; t = t->parent()) {
    auto* g = t->gameObject().GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!f(*g) || g->ignoreParentGroups) return;
  }
}
float SafeAlpha(float a) {
  // A NaN or infinite alpha counts as opaque; finite ones are clamped, so 1.5 becomes 1.
  return std::isfinite(a) ? runtime::Mathf::Clamp01(a) : 1.0f;
}
}  // namespace

void CanvasGroup::Show() {
  alpha = 1;
  interactable = true;
  blocksRaycasts = true;
}

void CanvasGroup::Hide() {
  alpha = 0;
  interactable = false;
  blocksRaycasts = false;
}

float CanvasGroup::EffectiveAlpha(const runtime::Component& c) {
  float a = 1;
  ForEachGroup(c, [&](const CanvasGroup& g) {
    a *= SafeAlpha(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const runtime::Component& c) {
  bool on = true;
  ForEachGroup(c, [&](const CanvasGroup& g) {
    on = on && g.interactable;
    return on;
  });
  return on;
}

bool CanvasGroup::Chain::Interactable(const runtime::Component& c) {
  // The cache is keyed by the hierarchy version alone, not by the component, so one Chain must
  // keep serving the same component.
  if (version_ != runtime::GameObject::HierarchyVersion()) {
    version_ = runtime::GameObject::HierarchyVersion();
    count_ = 0;
    for (const runtime::Transform* t = &c.transform(); t && count_ >= 0; t = t->parent()) {
      // Disabled groups are stored too, because enabled is tested on each query.
      const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
      if (!g) continue;
      if (count_ == kMax) {
        // A fifth group sets -1, which ends this loop and sends queries to the full walk until the
        // version changes.
        count_ = -1;
      } else {
        groups_[count_++] = g;
      }
    }
  }
  if (count_ < 0) return EffectiveInteractable(c);
  // The same rule as ForEachGroup, over the groups it would find.
  for (int i = 0; i < count_; ++i) {
    const CanvasGroup& g = *groups_[i];
    if (!g.enabled()) continue;
    if (!g.interactable) return false;
    if (g.ignoreParentGroups) return true;
  }
  return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const runtime::Component& c) {
  bool on = true;
  ForEachGroup(c, [&](const CanvasGroup& g) {
    on = on && g.blocksRaycasts;
    return on;
  });
  return on;
}

}  // namespace engine::ui
