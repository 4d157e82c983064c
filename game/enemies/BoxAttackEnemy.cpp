#include "game/enemies/BoxAttackEnemy.h"

namespace game {

void BoxAttackEnemy::Awake() {}

void BoxAttackEnemy::OnTriggerEnter2D(engine::physics::Collider2D& /*other*/) {}

}  // namespace game
