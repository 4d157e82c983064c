// The box monster's chapter at its peak (level index 9): the boss, 20 creeps, its strikes one
// after another, two allies and the hero's stream of shots; see bench/support/BossFight.h.

#include "bench/support/AllocCounter.h"
#include "bench/support/BossFight.h"
#include "game/enemies/bosses/BoxiBoxController.h"

int main(int argc, char** argv) {
  // Its blows reach 2 units and its leap 5: the hero stays inside the leap's reach.
  static const bench::BossFightSetup kSetup{"box monster boss chapter", 9, 4.5f, 2.5f};
  return bench::RunBossFight<game::BoxiBoxController>(argc, argv, kSetup);
}
