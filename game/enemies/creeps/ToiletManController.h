#pragma once
// The heavier brawler: like JumboJosh with a wider wander, three attack cries, and no patience:
// while its cooldown runs it goes back to running instead of idling.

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

  void OnUpdate() override;
  void EnterRun() override;
  void UpdateIdle() override;
  void ChangeNewState(EnemyState enemyState) override;
  void Attack() override;
};

}  // namespace game
