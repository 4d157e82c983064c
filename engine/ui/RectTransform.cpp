/*
 * Resolves anchors, pivot, position and size into a local rectangle and a pivot position, on
 * demand. Setters store values and set dirty_; EnsureLayout then works from the ancestors down,
 * and UpdateLayoutUnder skips a rectangle whose inputs are unchanged. A changed rectangle takes a
 * fresh stamp, which its children compare with the one they last saw. Several setters run the
 * layout first, so that a pending Transform move is adopted before they overwrite or build on the
 * position. The canvas queries instead read what UISystem's refresh for the frame left in the
 * cache.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

using runtime::Affine2;
using runtime::Rect;
using runtime::Vec2;

namespace {
// Stamps are unique across every rectangle, so a new parent at a freed parent's address never
// matches a stale stamp.
uint32_t nextStamp = 1;
}  // namespace

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
  auto* obj = runtime::GameObject::Create(std::move(name), parent ? &parent->gameObject() : nullptr);
  return obj->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  dirty_ = true;
}
void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  dirty_ = true;
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  dirty_ = true;
}
void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  dirty_ = true;
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  EnsureLayout();  // adopt any pending Transform move first, so this value wins
  anchoredPosition_ = v;
  dirty_ = true;
}
void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  dirty_ = true;
}

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}
Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition_.x + sizeDelta_.x * (1 - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1 - pivot_.y)};
}
// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size delta 100 and
// position 0 the corner is at -50; setting it to -30 gives d = 20, size delta 80 and position 10,
// so the other corner stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vec2 v) {
  EnsureLayout();
  Vec2 d = v - offsetMin();
  sizeDelta_ -= d;
  anchoredPosition_ += Vec2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
  dirty_ = true;
}
void RectTransform::SetOffsetMax(Vec2 v) {
  EnsureLayout();
  Vec2 d = v - offsetMax();
  sizeDelta_ += d;
  anchoredPosition_ += Vec2{d.x * pivot_.x, d.y * pivot_.y};
  dirty_ = true;
}

void RectTransform::SetPoint(Vec2 anchor, Vec2 size, Vec2 position) {
  EnsureLayout();
  anchorMin_ = anchorMax_ = anchor;
  sizeDelta_ = size;
  anchoredPosition_ = position;
  dirty_ = true;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  EnsureLayout();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // Puts the pivot where both insets hold. With left 10, right 30 and pivot 0.5, the size delta is
  // -40 and the position 10 - 20 = -10, which gives offsets of 10 and -30.
  anchoredPosition_ = {left + sizeDelta_.x * pivot_.x, bottom + sizeDelta_.y * pivot_.y};
  dirty_ = true;
}

// Subtracts the part of the size that the anchors supply. In a parent 400 wide with anchors 0 and
// 1, a size of 300 stores -100. Without a parent the size is stored as it is.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* p = parentRect();
  if (p) p->EnsureLayout();
  float parentSize = p ? (axis == 0 ? p->rect_.w : p->rect_.h) : 0;
  if (axis == 0) {
    sizeDelta_.x = size - parentSize * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parentSize * (anchorMax_.y - anchorMin_.y);
  }
  dirty_ = true;
}

Rect RectTransform::rect() {
  EnsureLayout();
  return rect_;
}

Vec2 RectTransform::localPosition() {
  EnsureLayout();
  return pivotLocal_;
}

void RectTransform::SetLocalPosition(Vec2 parentLocal) {
  EnsureLayout();
  RectTransform* p = parentRect();
  Rect pr = p ? p->rect_ : Rect{};
  // Inverts the layout's sum of anchor reference and anchored position, so the parent's rectangle
  // must be current; EnsureLayout above saw to that.
  anchoredPosition_ = parentLocal - AnchorReference(pr);
  dirty_ = true;
}

const Affine2& RectTransform::canvasFromLocal() const {
  UISystem::RefreshForFrame();
  return canvasFromLocal_;
}

Canvas* RectTransform::canvas() const {
  UISystem::RefreshForFrame();
  return canvas_;
}

Rect RectTransform::canvasBounds() const {
  UISystem::RefreshForFrame();
  const Affine2& m = canvasFromLocal_;
  // Under rotation any corner can be the extreme one, so all four are transformed.
  std::array<Vec2, 4> c = {m.Apply({rect_.x, rect_.y}), m.Apply({rect_.x + rect_.w, rect_.y}),
                           m.Apply({rect_.x, rect_.y + rect_.h}),
                           m.Apply({rect_.x + rect_.w, rect_.y + rect_.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Leaves *local unwritten when it returns false, so callers must test the result first.
bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2* local) const {
  UISystem::RefreshForFrame();
  if (!canvas_) return false;
  const Affine2& m = canvasFromLocal_;
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing
  Vec2 canvasPoint = canvas_->ScreenToCanvas(screenPoint);
  *local = canvasFromLocal_.Inverse().Apply(canvasPoint);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  return ScreenPointToLocal(screenPoint, &local) && rect_.Contains(local);
}

RectTransform* RectTransform::parentRect() const {
  runtime::Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::EnsureLayout() {
  std::array<RectTransform*, 64> chain;
  int n = 0;
  for (RectTransform* rt = this; rt && n < static_cast<int>(chain.size()); rt = rt->parentRect()) {
    chain[n++] = rt;
    if (rt->root_) break;
  }
  // Ancestors go first because UpdateLayout reads the parent's rectangle and stamp.
  for (int i = n - 1; i >= 0; --i) chain[i]->UpdateLayout();
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  return {parent.x + (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x) * parent.w,
          parent.y + (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y) * parent.h};
}

void RectTransform::SetRootSize(Vec2 size) {
  if (!root_ || !(rootSize_ == size)) {
    root_ = true;
    rootSize_ = size;
    dirty_ = true;
  }
}

void RectTransform::UpdateLayoutUnder(const RectTransform* p) {
  if (root_) {
    if (!dirty_) return;
    // Places the origin at the pivot: a size of 800 by 600 with pivot 0.5 starts at (-400, -300).
    // The Transform of a root is not written.
    Rect r{-rootSize_.x * pivot_.x, -rootSize_.y * pivot_.y, rootSize_.x, rootSize_.y};
    if (!(r == rect_)) {
      rect_ = r;
      rectStamp_ = ++nextStamp;
    }
    dirty_ = false;
    return;
  }
  uint32_t pstamp = p ? p->rectStamp_ : 0;
  Vec2 current = transform().localPosition();
  // Compares with the value layout last wrote, so a difference means other code moved the
  // Transform. Before the first write there is nothing to compare with.
  bool moved = written_ && !(current == writtenLocal_);
  bool reparented = p != lastParent_;
  if (!dirty_ && !moved && !reparented && pstamp == parentStamp_) return;

  Rect pr = p ? p->rect_ : Rect{};
  // A Transform moved by other code (or re-parented keeping its world position) keeps its place.
  if (moved) anchoredPosition_ = current - AnchorReference(pr);

  Vec2 anchorSize{(anchorMax_.x - anchorMin_.x) * pr.w, (anchorMax_.y - anchorMin_.y) * pr.h};
  Vec2 size = anchorSize + sizeDelta_;
  Rect r{-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
  // The stamp advances only when the rectangle really changes, so a mere move does not make the
  // children lay out again.
  if (!(r == rect_)) {
    rect_ = r;
    rectStamp_ = ++nextStamp;
  }
  pivotLocal_ = AnchorReference(pr) + anchoredPosition_;
  if (!written_ || !(pivotLocal_ == current)) transform().SetLocalPosition(pivotLocal_);
  writtenLocal_ = pivotLocal_;
  written_ = true;
  lastParent_ = p;
  parentStamp_ = pstamp;
  dirty_ = false;
}

}  // namespace engine::ui
