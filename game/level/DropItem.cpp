#include "game/level/DropItem.h"

namespace game {

void DropItem::Awake() {}
void DropItem::OnEnable() {}
void DropItem::OnDisable() {}
void DropItem::Update() {}
void DropItem::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}
void DropItem::ShowDrop(int valueDrop) {
  numberDrop = valueDrop;
}
void DropItem::WinGame() {}
void DropItem::FlyToHero(float /*duration*/) {}
void DropItem::Collect() {}
engine::runtime::Routine DropItem::IEDefenseCollect() {
  co_return;
}

}  // namespace game
