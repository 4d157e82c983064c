#include "game/hero/BulletBase.h"

namespace game {

void BulletBase::Awake() {}
void BulletBase::Shoot(engine::runtime::Vec3, bool) {}
void BulletBase::ExtendWhenDisable() {}
engine::runtime::Routine BulletBase::AutoDisable() {
  co_return;
}

}  // namespace game
