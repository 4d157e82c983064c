#pragma once
// Enemy kinds. A kind is spawned from the pool of the same name (see EffectEnum); Orange has no
// pool, so it can never be spawned.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/core/EffectEnum.h"
#include "game/core/EnumTraits.h"

namespace game {

enum class CreepID : int32_t {
  JumboJosh = 0,
  Juan = 1,
  CaptainFiddle = 2,
  SpiderTrain = 3,
  BoxiBoo = 4,
  Orange = 5,
  SpiderTrainGray = 6,
  SpiderTrainBlue = 7,
  SpiderTrainYellow = 8,
  Drone = 9,
  Bomb = 10,
  Jumbo2 = 11,
  Jumbo3 = 12,
  Vevedor = 13,
  Green = 14,
  ToiletManCreep = 15,
};

template <>
struct EnumTraits<CreepID> {
  static constexpr std::array<std::string_view, 16> names = {"JumboJosh",
                                                             "Juan",
                                                             "CaptainFiddle",
                                                             "SpiderTrain",
                                                             "BoxiBoo",
                                                             "Orange",
                                                             "SpiderTrainGray",
                                                             "SpiderTrainBlue",
                                                             "SpiderTrainYellow",
                                                             "Drone",
                                                             "Bomb",
                                                             "Jumbo2",
                                                             "Jumbo3",
                                                             "Vevedor",
                                                             "Green",
                                                             "ToiletManCreep"};
};

// The boss kinds: values 3, 4, 6, 7, 8 and 13, exactly.
constexpr bool IsBossKind(CreepID id) {
  switch (id) {
    case CreepID::SpiderTrain:
    case CreepID::BoxiBoo:
    case CreepID::SpiderTrainGray:
    case CreepID::SpiderTrainBlue:
    case CreepID::SpiderTrainYellow:
    case CreepID::Vevedor:
      return true;
    default:
      return false;
  }
}

// The pool an enemy of this kind is drawn from, or none (Orange, or a value outside CreepID).
constexpr std::optional<EffectEnum> PoolOf(CreepID id) {
  if (!IsDefined(id)) return std::nullopt;
  return EnumFromName<EffectEnum>(EnumName(id));
}

}  // namespace game
