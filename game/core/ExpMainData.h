#pragma once
// The in-level experience table (ExpMainData/ExpMainData), indexed by the hero's in-level level.

#include <cstdint>
#include <vector>

#include "game/core/ExpMain.h"

namespace game {

class ExpMainData {
 public:
  static constexpr const char* kResourcePath = "ExpMainData/ExpMainData";

  std::vector<ExpMain> listExpMain;

  // listExpMain[currentLevel].expToNext. The table is meant to reach past any level a hero can
  // reach in one level; a level past its end keeps the last entry, and an empty table gives 0.
  int32_t ExpToNext(int32_t currentLevel) const;
  // The entry of a level, with the same rule for levels past the end (empty table: a zero entry).
  const ExpMain& GetExpMain(int32_t currentLevel) const;

  template <class V>
  void Visit(V& v) {
    v("listExpMain", listExpMain);
  }
};

}  // namespace game
