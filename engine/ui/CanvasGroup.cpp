#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/runtime/GameObject.h"

namespace engine::ui {

namespace {
template <class F>
void ForEachGroup(const runtime::Component& c, F&& f) {
  for (const runtime::Transform* t = &c.transform(); t; t = t->parent()) {
    auto* g = t->gameObject().GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    if (!f(*g) || g->ignoreParentGroups) return;
  }
}
float SafeAlpha(float a) {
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

bool CanvasGroup::EffectiveBlocksRaycasts(const runtime::Component& c) {
  bool on = true;
  ForEachGroup(c, [&](const CanvasGroup& g) {
    on = on && g.blocksRaycasts;
    return on;
  });
  return on;
}

}  // namespace engine::ui
