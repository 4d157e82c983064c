#pragma once
// One ability reel: a looping vertical list of one cell per ability, flung with a speed and left
// to slow down on real time until it snaps onto a cell. The reel's motion is tuned so a fling of
// base + 333 * k units per second (base 4333, 8333 or 12333) comes to rest on the cell of data
// index k: each 333 units per second of speed carry exactly one more 150-unit cell.

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/ui/RecyclingListDataSource.h"
#include "game/ui/SlotData.h"

namespace engine::ui {
class RecyclingList;
class Text;
}  // namespace engine::ui

namespace game {

class SlotController : public engine::runtime::Component, public engine::ui::RecyclingListDataSource {
 public:
  static constexpr float kCellSize = 150;
  // Speed that carries the reel one cell further.
  static constexpr float kSpeedPerCell = 333;
  // The largest number of icon layers a cell shows.
  static constexpr int kMaxLayers = 8;

  std::vector<SlotData> _data;
  engine::ui::RecyclingList* scroller = nullptr;
  engine::ui::Text* txtAbilityName = nullptr;

  void Awake() override;

  // One cell per sprite in order (a cell's data index is its ability value), the list rebuilt
  // at its start position.
  void Reload(const std::vector<SlotSprite>& sprites);
  // Flings the reel along its axis.
  void AddVelocity(float speed);

  // The deceleration that makes kSpeedPerCell carry one cell (kept per second, 0..1).
  static float DecelerationRate();

  int GetNumberOfCells(engine::ui::RecyclingList& list) override;
  float GetCellSize(engine::ui::RecyclingList& list, int dataIndex) override;
  engine::runtime::GameObject* CreateCellView(engine::ui::RecyclingList& list) override;
  void SetCellView(engine::ui::RecyclingList& list, engine::runtime::GameObject& cell,
                   int dataIndex) override;
};

}  // namespace game
