/*
 * Empty lifecycle hooks: waking and late updates change nothing here.
 */
#include "game/enemies/EnemyGauge.h"

namespace game {

void EnemyGauge::Awake() {}

void EnemyGauge::LateUpdate() {}

}  // namespace game
