/*
 * Expresses the safe rectangle as anchor fractions of the screen size, with zero offsets so that
 * the rectangle matches it exactly.
 */
#include "engine/ui/SafeArea.h"

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void SafeArea::Apply() {
  const ScreenMapping& screen = UISystem::screen();
  runtime::Rect safe = screen.safeAreaOrScreen();
  runtime::Vec2 size = screen.screenSize;
  if (safe == applied_ && size == appliedScreen_) return;
  auto* rt = GetComponent<RectTransform>();
  if (!rt || !(size.x > 0 && size.y > 0)) return;
  // Recorded only past the checks above, so a missing RectTransform or an empty screen is retried
  // next call.
  applied_ = safe;
  appliedScreen_ = size;
  rt->SetAnchors({safe.x / size.x, safe.y / size.y},
                 {(safe.x + safe.w) / size.x, (safe.y + safe.h) / size.y});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
}

}  // namespace engine::ui
