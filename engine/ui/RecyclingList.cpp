/*
 * Shows a window onto a row of cells, taking views from a pool before asking the data source for
 * new ones. ReloadData must run before anything is shown: it reads the count and sizes into sizes_
 * and offsets_, on which the index and position arithmetic rests. Drags, flings, glides and jumps
 * then go through Apply, which clamps the position, wraps it on a looping list, refreshes the
 * cells and reports the change. Update advances one motion per frame: drag speed tracking, else a
 * glide, else a decaying fling that may end in a snap.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListDataSource.h"

namespace engine::ui {

using runtime::GameObject;
using runtime::Vec2;

namespace {
constexpr float kStopSpeed = 1;  // units per second below which a fling is over

// Rounds towards minus infinity, where C++ division rounds towards zero: -1 / 5 is 0, but cell -1
// of a five-cell loop belongs to lap -1.
int FloorDiv(int a, int b) {
  int q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

float EaseOutCubic(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}
}  // namespace

void RecyclingList::Awake() {
  content();
}

// Creates the parent of the cells on first use, and again if it was destroyed in the meantime.
RectTransform* RecyclingList::content() {
  if (content_ && !content_->IsDestroyed()) return content_;
  RectTransform* parent = GetComponent<RectTransform>();
  if (!parent) parent = gameObject().AddComponent<RectTransform>();
  content_ = RectTransform::Create("Content", parent);
  content_->SetPivot({0.5f, 0.5f});
  content_->Stretch();
  return content_;
}

float RecyclingList::viewportLength() const {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return 0;
  runtime::Rect r = rt->rect();
  return scrollDirection == ScrollDirection::Vertical ? r.h : r.w;
}

float RecyclingList::scrollSize() const {
  if (offsets_.empty()) return 0;
  if (loop) return loopLength();
  // The last offset includes a spacing after the final cell, which does not count as content.
  // Three cells of 100 with spacing 10 give 330 - 10 = 320, so a viewport of 200 can scroll by
  // 120.
  float contentLength = loopLength() - spacing;
  return std::max(0.0f, contentLength - viewportLength());
}

float RecyclingList::Tau() const {
  if (!inertia) return 0;
  // The upper limit keeps the logarithm below zero, since a rate of 1 would divide by zero. A rate
  // of 0.135 gives about 0.5 s, so a fling at 1000 units per second travels about 500 units.
  float rate = std::isfinite(decelerationRate) ? runtime::Mathf::Clamp(decelerationRate, 0.0f, 0.999f) : 0.0f;
  if (rate <= 0) return 0;
  return -1.0f / std::log(rate);
}

float RecyclingList::RestPosition() const {
  if (gliding_) return glideTo_;
  return position_ + velocity_ * Tau();
}

int RecyclingList::DataIndexOf(int cellIndex) const {
  int n = numberOfCells();
  if (n == 0) return -1;
  if (!loop) return runtime::Mathf::Clamp(cellIndex, 0, n - 1);
  // The second modulo corrects the negative remainder: with 5 cells, index -1 gives -1 + 5 = 4.
  return ((cellIndex % n) + n) % n;
}

float RecyclingList::CellStart(int cellIndex) const {
  int n = numberOfCells();
  if (n == 0) return 0;
  int lap = loop ? FloorDiv(cellIndex, n) : 0;
  int j = loop ? cellIndex - lap * n : runtime::Mathf::Clamp(cellIndex, 0, n - 1);
  // With three cells of 100 and spacing 10, cell -1 of a loop is lap -1, j = 2, and starts at -330
  // + 220 = -110.
  return lap * loopLength() + offsets_[j];
}

int RecyclingList::CellIndexAt(float position) const {
  int n = numberOfCells();
  if (n == 0) return 0;
  float lapLength = loopLength();
  int lap = 0;
  if (loop && lapLength > 0) {
    lap = static_cast<int>(std::floor(position / lapLength));
    position -= lap * lapLength;
  }
  // Last cell starting at or before the position.
  auto it = std::upper_bound(offsets_.begin(), offsets_.begin() + n, position);
  // The spacing after a cell counts as part of it: with starts 0, 110 and 220, position 105 finds
  // cell 0 and 115 finds cell 1. The clamp covers positions before the first cell.
  int j = runtime::Mathf::Clamp(static_cast<int>(it - offsets_.begin()) - 1, 0, n - 1);
  return lap * n + j;
}

float RecyclingList::SnapPositionOf(int cellIndex) const {
  int d = DataIndexOf(cellIndex);
  if (d < 0) return 0;
  // A cell of 100 starting at 220 in a viewport of 200, both offsets 0.5, gives 220 + 50 - 100 =
  // 170. The result may lie outside the scroll range; callers that move the list clamp it.
  return CellStart(cellIndex) + sizes_[d] * snapCellCenterOffset - viewportLength() * snapWatchOffset;
}

int RecyclingList::SnapCellFor(float rest) const {
  int n = numberOfCells();
  if (n == 0) return -1;
  int c = CellIndexAt(rest + viewportLength() * snapWatchOffset);
  int best = c;
  float bestDistance = std::numeric_limits<float>::infinity();
  // The cell under the watch point need not have the nearest snap point when sizes differ, so its
  // neighbours compete too. On a tie the lower index wins.
  for (int i = c - 1; i <= c + 1; ++i) {
    if (!loop && (i < 0 || i >= n)) continue;
    float d = std::fabs(SnapPositionOf(i) - rest);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

float RecyclingList::ClampPosition(float p) const {
  // A NaN or infinite request leaves the list where it is.
  if (!std::isfinite(p)) return position_;
  if (loop) return p;
  return runtime::Mathf::Clamp(p, 0.0f, scrollSize());
}

void RecyclingList::ReloadData(float scrollPosition) {
  // Must run before sizes_ is cleared, because DataIndexOf needs the old count to report the cells
  // that go.
  for (auto& [index, cell] : active_) {
    onCellVisibilityChanged.Invoke(*cell, DataIndexOf(index), false);
    cell->SetActive(false);
    pool_.push_back(cell);
  }
  active_.clear();
  sizes_.clear();
  offsets_.clear();
  int n = dataSource_ ? dataSource_->GetNumberOfCells(*this) : 0;
  if (n < 0) n = 0;
  offsets_.push_back(0);
  for (int i = 0; i < n; ++i) {
    float size = dataSource_->GetCellSize(*this, i);
    if (!std::isfinite(size) || size < 0) {
      runtime::Log::Warning("RecyclingList: cell ", i, " has an invalid size; using 0");
      size = 0;
    }
    sizes_.push_back(size);
    // Sizes 100 and 50 with spacing 10 give offsets 0, 110, 170: one entry more than there are
    // cells. A later change of spacing moves the cell starts only after another ReloadData.
    offsets_.push_back(offsets_.back() + size + spacing);
  }
  if (n == 0) offsets_.clear();
  velocity_ = 0;
  gliding_ = false;
  dragging_ = false;
  snapCell_ = snapData_ = -1;
  // Clamping needs the new offsets, so the position is set after they are built.
  position_ = ClampPosition(std::isfinite(scrollPosition) ? scrollPosition : 0.0f);
  previousPosition_ = position_;
  Wrap();
  RefreshCells();
}

void RecyclingList::SetScrollPosition(float position) {
  velocity_ = 0;
  gliding_ = false;
  Apply(position);
  // Keeps a drag in progress from counting this jump as finger speed.
  previousPosition_ = position_;
}

void RecyclingList::SetVelocity(float velocity) {
  if (!std::isfinite(velocity)) return;
  gliding_ = false;
  velocity_ = velocity;
}

void RecyclingList::JumpToDataIndex(int dataIndex) {
  int n = numberOfCells();
  if (n == 0 || dataIndex < 0 || dataIndex >= n) return;
  SetScrollPosition(ClampPosition(SnapPositionOf(dataIndex)));
  snapCell_ = dataIndex;
  snapData_ = dataIndex;
}

GameObject* RecyclingList::GetCellView(int cellIndex) const {
  auto it = active_.find(cellIndex);
  return it == active_.end() ? nullptr : it->second;
}

void RecyclingList::Apply(float position) {
  float p = ClampPosition(position);
  // Decided before Wrap, whose shift by whole laps is not a scroll of its own. Listeners receive
  // the wrapped position, after the cells are in place.
  bool changed = p != position_;
  position_ = p;
  Wrap();
  RefreshCells();
  if (changed) onScrolled.Invoke(*this, position_);
}

void RecyclingList::Wrap() {
  // Keeps a looping list's numbers small; cells keep their place, only their indices shift.
  float lap = loopLength();
  int n = numberOfCells();
  if (!loop || n == 0 || lap <= 0 || (position_ >= 0 && position_ < lap)) return;
  // With a lap of 330 and 3 cells, position 340 becomes 10 and cell 4 becomes cell 1. The previous
  // position and the glide's ends shift alike, so drag speed and a running glide see no jump.
  int laps = static_cast<int>(std::floor(position_ / lap));
  float shift = laps * lap;
  position_ -= shift;
  previousPosition_ -= shift;
  glideFrom_ -= shift;
  glideTo_ -= shift;
  glideCell_ -= laps * n;
  std::map<int, GameObject*> moved;
  for (auto& [index, cell] : active_) moved[index - laps * n] = cell;
  active_.swap(moved);
}

void RecyclingList::RefreshCells() {
  int n = numberOfCells();
  float view = viewportLength();
  int first = 0, last = -1;
  if (n > 0 && view > 0) {
    // This cell may show nothing but its trailing spacing, in which case it is dropped below once
    // a later cell is known to be visible.
    first = CellIndexAt(position_);
    last = first;
    // Every cell that starts before the trailing edge.
    while (true) {
      int next = last + 1;
      if (!loop && next >= n) break;
      if (CellStart(next) >= position_ + view) break;
      last = next;
    }
    // A cell ending exactly at the leading edge is not visible.
    if (CellStart(first) + sizes_[DataIndexOf(first)] <= position_ && first < last) ++first;
  }
  // Cells that left are retired first so the loop below can reuse them. With no data or no
  // viewport the range stays empty and all cells go.
  for (auto it = active_.begin(); it != active_.end();) {
    if (it->first < first || it->first > last) {
      GameObject* cell = it->second;
      int data = DataIndexOf(it->first);
      it = active_.erase(it);
      onCellVisibilityChanged.Invoke(*cell, data, false);
      cell->SetActive(false);
      pool_.push_back(cell);
    } else {
      ++it;
    }
  }
  for (int i = first; i <= last; ++i) {
    auto found = active_.find(i);
    if (found != active_.end()) {
      // A cell that stays visible is only moved; SetCellView is not called for it again.
      PlaceCell(*found->second, i);
      continue;
    }
    GameObject* cell = nullptr;
    while (!pool_.empty() && !cell) {
      cell = pool_.back();
      pool_.pop_back();
      // Pooled cells may have been destroyed elsewhere, so those are discarded.
      if (cell->IsDestroyed()) cell = nullptr;
    }
    if (!cell) {
      cell = dataSource_ ? dataSource_->CreateCellView(*this) : nullptr;
      if (!cell) {
        runtime::Log::Error("RecyclingList: the data source made no cell view");
        return;
      }
      ++created_;
      if (!cell->GetComponent<RectTransform>()) cell->AddComponent<RectTransform>();
      cell->transform().SetParent(&content()->transform(), false);
    }
    int data = DataIndexOf(i);
    // Registered, placed and activated before it is filled, so the data source can already find
    // the cell through GetCellView.
    active_[i] = cell;
    PlaceCell(*cell, i);
    cell->SetActive(true);
    dataSource_->SetCellView(*this, *cell, data);
    onCellVisibilityChanged.Invoke(*cell, data, true);
  }
}

void RecyclingList::PlaceCell(GameObject& cell, int cellIndex) {
  auto* rt = cell.GetComponent<RectTransform>();
  if (!rt) return;
  float size = sizes_[DataIndexOf(cellIndex)];
  // Cells move while the content object stays put. A cell starting at 110 with the list at 30 sits
  // 80 from the leading edge; as y points up, that is -80 in a vertical list.
  float offset = CellStart(cellIndex) - position_;
  if (scrollDirection == ScrollDirection::Vertical) {
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, size});
    rt->SetAnchoredPosition({0, -offset});
  } else {
    rt->SetAnchors({0, 0}, {0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetSizeDelta({size, 0});
    rt->SetAnchoredPosition({offset, 0});
  }
}

void RecyclingList::StartSnap() {
  // Read the rest position before clearing the speed, which it depends on.
  int cell = SnapCellFor(RestPosition());
  velocity_ = 0;
  // A negative index is a valid cell on a looping list, so only an empty list gives up here.
  if (cell < 0 && numberOfCells() == 0) return;
  glideCell_ = cell;
  glideFrom_ = position_;
  glideTo_ = ClampPosition(SnapPositionOf(cell));
  glideTime_ = 0;
  // Besides skipping tiny glides, this keeps Update from dividing by a zero duration.
  if (snapDuration <= 0 || std::fabs(glideTo_ - glideFrom_) < 0.01f) {
    Apply(glideTo_);
    FinishSnap();
    return;
  }
  gliding_ = true;
}

// Takes the cell from glideCell_, which Wrap may have shifted during the last Apply. Motion is
// cleared before the event, so a handler can start a new one.
void RecyclingList::FinishSnap() {
  gliding_ = false;
  velocity_ = 0;
  snapCell_ = glideCell_;
  snapData_ = DataIndexOf(glideCell_);
  onSnapped.Invoke(*this, snapCell_, snapData_);
}

void RecyclingList::Update() {
  float dt = useUnscaledTime ? runtime::Time::unscaledDeltaTime() : runtime::Time::deltaTime();
  // Written as a negation so that NaN is rejected along with zero, which would break the division
  // below.
  if (!(dt > 0) || numberOfCells() == 0) return;
  if (dragging_) {
    float fresh = (position_ - previousPosition_) / dt;
    // Smooths uneven finger movement: 10 units in 0.02 s is a fresh speed of 500, weighted 0.2, so
    // a start from 0 gives 100. Frames of 0.1 s or more take the fresh speed whole.
    velocity_ = velocity_ + (fresh - velocity_) * runtime::Mathf::Clamp01(dt * 10);
    previousPosition_ = position_;
    return;
  }
  if (gliding_) {
    glideTime_ += dt;
    float t = runtime::Mathf::Clamp01(glideTime_ / snapDuration);
    Apply(glideFrom_ + (glideTo_ - glideFrom_) * EaseOutCubic(t));
    if (t >= 1) FinishSnap();
    return;
  }
  if (velocity_ == 0) return;
  float tau = Tau();
  if (tau <= 0) {
    velocity_ = 0;
  } else {
    // Exact integration of v' = -v / tau over the frame.
    float keep = std::exp(-dt / tau);
    float target = position_ + velocity_ * tau * (1 - keep);
    velocity_ *= keep;
    float clamped = ClampPosition(target);
    if (clamped != target) velocity_ = 0;  // ran into an end
    Apply(clamped);
  }
  // The lower bound lets a list with a tiny threshold still snap before its fling is stopped.
  // Running into an end also leads here, with speed 0.
  if (snapping && std::fabs(velocity_) < std::max(snapVelocityThreshold, kStopSpeed)) {
    StartSnap();
  } else if (std::fabs(velocity_) < kStopSpeed) {
    velocity_ = 0;
  }
}

void RecyclingList::OnBeginDrag(const PointerEventData& /*e*/) {
  if (numberOfCells() == 0) return;
  dragging_ = true;
  // Grabbing the list abandons a glide without invoking onSnapped.
  gliding_ = false;
  velocity_ = 0;
  previousPosition_ = position_;
}

void RecyclingList::OnDrag(const PointerEventData& e) {
  if (!dragging_) return;
  auto* rt = GetComponent<RectTransform>();
  Vec2 now, before;
  if (!rt || !rt->ScreenPointToLocal(e.position, &now) ||
      !rt->ScreenPointToLocal(e.position - e.delta, &before)) {
    return;
  }
  // Both points are converted to local space, so canvas scaling and the list's own rotation are
  // accounted for in the distance.
  Vec2 d = now - before;
  // Content follows the finger: pushing it up (vertical) or left (horizontal) shows later cells.
  float along = scrollDirection == ScrollDirection::Vertical ? d.y : -d.x;
  Apply(position_ + along);
}

void RecyclingList::OnEndDrag(const PointerEventData& /*e*/) {
  if (!dragging_) return;
  dragging_ = false;
  // A list released at rest must snap here, because Update returns early at zero speed. A faster
  // one coasts on and snaps from Update.
  if (snapping && std::fabs(velocity_) < snapVelocityThreshold) StartSnap();
}

}  // namespace engine::ui
