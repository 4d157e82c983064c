#include "game/enemies/bosses/SpiderTrainBoxAttack.h"

namespace game {

void SpiderTrainBoxAttack::Awake() {}

void SpiderTrainBoxAttack::Update() {}

void SpiderTrainBoxAttack::OnTriggerEnter2D(engine::physics::Collider2D&) {}

void SpiderTrainBoxAttack::FollowFacing() {}

}  // namespace game
