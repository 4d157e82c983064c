#include "game/level/BinGift.h"

namespace game {

void BinGift::Start() {}
void BinGift::OnEnable() {}
void BinGift::TakeDmg(float /*dmg*/, engine::runtime::Vec3 /*direction*/) {}

}  // namespace game
