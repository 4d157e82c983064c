#pragma once
// Opacity and input switches for a whole subtree. Values multiply down the tree (alpha) or
// combine with AND (interactable, blocksRaycasts) unless ignoreParentGroups starts afresh here.
// A group with blocksRaycasts false lets pointers pass through everything under it; a group that
// is not interactable leaves its buttons visible (and still blocking) but unresponsive.

#include <cstdint>

#include "engine/runtime/Component.h"

namespace engine::ui {

class CanvasGroup final : public runtime::Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <class V>
  void Visit(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }

  // Panels: shown = opaque and taking input; hidden = transparent and letting input pass.
  void Show();
  void Hide();

  // Combined over this object and its ancestors (enabled groups only).
  static float EffectiveAlpha(const runtime::Component& c);
  static bool EffectiveInteractable(const runtime::Component& c);
  static bool EffectiveBlocksRaycasts(const runtime::Component& c);

  // The groups over one component, found again only when the hierarchy changed (a component
  // added or destroyed, a parent changed anywhere), so a control that asks every frame walks
  // nothing. The groups' own fields are read afresh on every call.
  class Chain {
   public:
    bool Interactable(const runtime::Component& c);

   private:
    static constexpr int kMax = 4;  // deeper stacks of groups are walked every time
    uint64_t version_ = 0;
    int count_ = 0;  // -1: more than kMax
    const CanvasGroup* groups_[kMax] = {};
  };
};

}  // namespace engine::ui
