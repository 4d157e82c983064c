#pragma once
// What a RecyclingList asks of whoever owns its data.

namespace engine::runtime {
class GameObject;
}

namespace engine::ui {

class RecyclingList;

class RecyclingListDataSource {
 public:
  virtual ~RecyclingListDataSource() = default;
  virtual int GetNumberOfCells(RecyclingList& list) = 0;
  // Length along the scroll axis, canvas units.
  virtual float GetCellSize(RecyclingList& list, int dataIndex) = 0;
  // A new cell object; called only when no recycled cell is free. The list re-parents it under
  // its content (adding a RectTransform if it has none) and sizes and places it.
  virtual runtime::GameObject* CreateCellView(RecyclingList& list) = 0;
  // Shows a record in a cell that is becoming visible (new or recycled).
  virtual void SetCellView(RecyclingList& list, runtime::GameObject& cell, int dataIndex) = 0;
};

}  // namespace engine::ui
