/*
 * Builds the preference key of one level, such as "LevelData12".
 */
#include "game/core/StaticValue.h"

namespace game {

std::string StaticValue::LevelDataKey(int32_t levelIndex) {
  return std::string(LevelDataPrefix) + std::to_string(levelIndex);
}

}  // namespace game
