#pragma once
// The heavier brawler: like JumboJosh with a wider wander and wall reach, one of three cries as
// each attack starts, and no patience: while its cooldown runs it goes back to running.

#include <string>
#include <vector>

#include "game/enemies/creeps/JumboJoshController.h"

namespace game {

class ToiletManController : public JumboJoshController {
 public:
  std::vector<std::string> audioAttackList;

  template <class V>
  void Visit(V& v) {
    JumboJoshController::Visit(v);
    v("audioAttackList", audioAttackList);
  }

  ToiletManController();
  void Attack() override;

 protected:
  void OnStateApplied(EnemyState state) override;
};

}  // namespace game
