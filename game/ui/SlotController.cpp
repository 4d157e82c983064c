#include "game/ui/SlotController.h"

#include <cmath>
#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingList.h"

namespace game {

using engine::runtime::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::RecyclingList;

namespace {
// A reel is reloaded with the last ability on its snap point: the bases 4333, 8333 and 12333
// carry it 13, 25 and 37 cells (one and a bit laps more each) onto ability 0, and each 333 of
// extra speed one cell further.
constexpr int kStartBack = 1;
}  // namespace

float SlotController::DecelerationRate() {
  // Free deceleration carries speed v over v * tau; tau = kCellSize / kSpeedPerCell.
  return std::exp(-kSpeedPerCell / kCellSize);
}

void SlotController::Awake() {
  if (!scroller) scroller = GetComponent<RecyclingList>();
  if (!scroller) return;
  scroller->SetDataSource(this);
  scroller->scrollDirection = RecyclingList::ScrollDirection::Vertical;
  scroller->spacing = 0;
  scroller->loop = true;
  scroller->inertia = true;
  scroller->decelerationRate = DecelerationRate();
  scroller->snapping = true;
  scroller->snapVelocityThreshold = 90;
  scroller->snapWatchOffset = 0.5f;
  scroller->snapCellCenterOffset = 0.5f;
  scroller->snapDuration = 0.3f;
  scroller->useUnscaledTime = true;
  scroller->draggable = false;
}

void SlotController::Reload(const std::vector<SlotSprite>& sprites) {
  _data.clear();
  for (const SlotSprite& s : sprites) _data.push_back(SlotData{s});
  if (!scroller) return;
  scroller->ReloadData(0);
  const int n = static_cast<int>(_data.size());
  if (n > 0) scroller->JumpToDataIndex(n - kStartBack);
}

void SlotController::AddVelocity(float speed) {
  if (scroller) scroller->SetVelocity(speed);
}

int SlotController::GetNumberOfCells(RecyclingList&) {
  return static_cast<int>(_data.size());
}

float SlotController::GetCellSize(RecyclingList&, int) {
  return kCellSize;
}

GameObject* SlotController::CreateCellView(RecyclingList&) {
  // The cell template: a stack of images, one per icon layer, centred in the cell.
  GameObject* cell = GameObject::Create("Cell");
  auto* rt = cell->AddComponent<RectTransform>();
  for (int i = 0; i < kMaxLayers; ++i) {
    RectTransform* layer = RectTransform::Create("Layer" + std::to_string(i), rt);
    layer->SetPoint({0.5f, 0.5f}, {0, 0});
    Image* img = layer->gameObject().AddComponent<Image>();
    img->drawShape = true;
    img->raycastTarget = false;
    layer->gameObject().SetActive(false);
  }
  return cell;
}

void SlotController::SetCellView(RecyclingList&, GameObject& cell, int dataIndex) {
  const SlotSprite* sprite = dataIndex >= 0 && dataIndex < static_cast<int>(_data.size())
                                 ? &_data[static_cast<std::size_t>(dataIndex)].sprite
                                 : nullptr;
  auto* rt = cell.GetComponent<RectTransform>();
  if (!rt) return;
  std::size_t i = 0;
  for (engine::runtime::Transform* child : rt->transform().children()) {
    GameObject& layerObj = child->gameObject();
    auto* layer = layerObj.GetComponent<RectTransform>();
    auto* img = layerObj.GetComponent<Image>();
    const bool used = sprite && i < sprite->size() && layer && img;
    if (used) {
      const IconLayer& l = (*sprite)[i];
      img->shape = l.shape;
      layer->SetSizeDelta({l.shape.width, l.shape.height});
      layer->SetAnchoredPosition(l.position);
    }
    if (layerObj.activeSelf() != used) layerObj.SetActive(used);
    ++i;
  }
}

}  // namespace game
