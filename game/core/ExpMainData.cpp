/*
 * Looks up a level's entry with the index clamped to the table: with 10 entries, level 12 gives
 * entry 9 and level -1 entry 0.
 */
#include "game/core/ExpMainData.h"

#include <algorithm>

namespace game {

const ExpMain& ExpMainData::GetExpMain(int32_t currentLevel) const {
  static const ExpMain kEmpty{};
  if (listExpMain.empty()) return kEmpty;
  const auto last = static_cast<int32_t>(listExpMain.size()) - 1;
  return listExpMain[static_cast<std::size_t>(std::clamp(currentLevel, 0, last))];
}

int32_t ExpMainData::ExpToNext(int32_t currentLevel) const {
  return GetExpMain(currentLevel).expToNext;
}

}  // namespace game
