// The toilet head's chapter at its peak (level index 14): the boss, 20 creeps, its lasers, drops
// and beam one after another, two allies and the hero's stream of shots; see
// bench/support/BossFight.h.

#include "bench/support/AllocCounter.h"
#include "bench/support/BossFight.h"
#include "game/enemies/bosses/VedavezController.h"

int main(int argc, char** argv) {
  // It fights from range (lasers within 10 units, drops and beam within 15): the hero keeps to
  // the lasers' reach, out of the bite of its seat.
  static const bench::BossFightSetup kSetup{"toilet head boss chapter", 14, 7.0f, 4.0f};
  return bench::RunBossFight<game::VedavezController>(argc, argv, kSetup);
}
