#pragma once
// What a killed enemy drops: how many pickups of each kind, and the value of each.

#include <cstdint>

namespace game {

struct InforDrop {
  int32_t numberDropExp = 0;
  int32_t valueDropExp = 0;
  int32_t numberDropCoin = 0;
  int32_t valueDropCoin = 0;
  int32_t numberDropGem = 0;
  int32_t valueDropGem = 0;

  template <class V>
  void Visit(V& v) {
    v("numberDropExp", numberDropExp);
    v("valueDropExp", valueDropExp);
    v("numberDropCoin", numberDropCoin);
    v("valueDropCoin", valueDropCoin);
    v("numberDropGem", numberDropGem);
    v("valueDropGem", valueDropGem);
  }
};

}  // namespace game
