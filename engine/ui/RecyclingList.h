#pragma once
// A scrolling list that keeps only the visible cells alive and recycles those that scroll out
// for the ones that scroll in. Cells come from a RecyclingListDataSource; each has a size along
// the scroll axis. The list can loop endlessly (cell indices run over all integers; the data
// index is the cell index modulo the count), be flung with a speed that decays freely, and snap:
// once the speed drops below snapVelocityThreshold it glides to the cell whose snap point lies
// nearest to where free deceleration would have stopped, and reports that cell.
//
// Scroll position is the distance of the viewport's leading edge (top when vertical, left when
// horizontal) from the start of cell 0; speed is in the same units per second, positive towards
// later cells. Free deceleration keeps decelerationRate of the speed per second and is integrated
// exactly, so where a fling ends does not depend on the frame rate: from position p at speed v
// it ends at p + v * (-1 / ln(decelerationRate)) (RestPosition). Real time by default, so lists
// (the ability reels) move while the game is paused. Put a RectMask on the list to clip cells.

#include <map>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine::runtime {
class GameObject;
}

namespace engine::ui {

class RectTransform;
class RecyclingListDataSource;

class RecyclingList : public runtime::Component, public PointerHandler {
 public:
  enum class ScrollDirection { Vertical, Horizontal };

  ScrollDirection scrollDirection = ScrollDirection::Vertical;
  float spacing = 0;
  bool loop = false;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after one second, 0..1
  bool snapping = false;
  float snapVelocityThreshold = 200;
  float snapWatchOffset = 0.5f;       // point of the viewport a snapped cell sits at (0 leading edge)
  float snapCellCenterOffset = 0.5f;  // point of the cell that sits there
  float snapDuration = 0.25f;         // seconds of the glide
  bool useUnscaledTime = true;
  bool draggable = true;

  runtime::Event<runtime::GameObject&, int, bool> onCellVisibilityChanged;  // cell, data index, visible
  runtime::Event<RecyclingList&, int, int> onSnapped;                       // list, cell index, data index
  runtime::Event<RecyclingList&, float> onScrolled;                         // list, position

  template <class V>
  void Visit(V& v) {
    v("scrollDirection", scrollDirection);
    v("spacing", spacing);
    v("loop", loop);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("snapping", snapping);
    v("snapVelocityThreshold", snapVelocityThreshold);
    v("snapWatchOffset", snapWatchOffset);
    v("snapCellCenterOffset", snapCellCenterOffset);
    v("snapDuration", snapDuration);
    v("useUnscaledTime", useUnscaledTime);
    v("draggable", draggable);
  }

  void SetDataSource(RecyclingListDataSource* source) { dataSource_ = source; }
  RecyclingListDataSource* dataSource() const { return dataSource_; }
  // Re-reads the data and rebuilds the visible cells at the given position; stops any motion.
  void ReloadData(float scrollPosition = 0);

  int numberOfCells() const { return static_cast<int>(sizes_.size()); }
  float scrollPosition() const { return position_; }
  // Stops any motion.
  void SetScrollPosition(float position);
  float velocity() const { return velocity_; }
  // Starts a fling (cancels a glide in progress).
  void SetVelocity(float velocity);
  // Non-looping: the largest scroll position; looping: one lap.
  float scrollSize() const;
  float loopLength() const { return offsets_.empty() ? 0 : offsets_.back(); }
  float viewportLength() const;

  float RestPosition() const;
  // The cell a snap would pick if the list came to rest at `position`.
  int SnapCellFor(float restPosition) const;
  float SnapPositionOf(int cellIndex) const;
  int DataIndexOf(int cellIndex) const;
  float CellStart(int cellIndex) const;
  // Places the list at rest with the data index's cell on the snap point (no event).
  void JumpToDataIndex(int dataIndex);

  int snapCellIndex() const { return snapCell_; }
  int snapDataIndex() const { return snapData_; }
  bool isSnapping() const { return gliding_; }
  bool isDragging() const { return dragging_; }
  bool isMoving() const { return gliding_ || dragging_ || velocity_ != 0; }

  // The visible cell at a cell index, or nullptr.
  runtime::GameObject* GetCellView(int cellIndex) const;
  int createdCellCount() const { return created_; }
  int activeCellCount() const { return static_cast<int>(active_.size()); }
  RectTransform* content();

  uint32_t pointerEvents() const override { return kDrag; }
  bool ReceivesPointerEvents() const override { return isActiveAndEnabled() && draggable; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  void Awake() override;
  void Update() override;

 private:
  float Tau() const;  // time constant of the deceleration; 0 without inertia
  int CellIndexAt(float position) const;
  float ClampPosition(float p) const;
  void Apply(float position);
  void Wrap();
  void RefreshCells();
  void PlaceCell(runtime::GameObject& cell, int cellIndex);
  void StartSnap();
  void FinishSnap();

  RecyclingListDataSource* dataSource_ = nullptr;
  RectTransform* content_ = nullptr;
  std::vector<float> sizes_;
  std::vector<float> offsets_;  // start of each cell in one lap; back() is the lap length
  float position_ = 0;
  float velocity_ = 0;
  float previousPosition_ = 0;
  bool dragging_ = false;
  bool gliding_ = false;
  float glideFrom_ = 0, glideTo_ = 0, glideTime_ = 0;
  int glideCell_ = 0;
  int snapCell_ = -1;
  int snapData_ = -1;
  int created_ = 0;
  std::map<int, runtime::GameObject*> active_;  // cell index -> cell
  std::vector<runtime::GameObject*> pool_;
};

}  // namespace engine::ui
