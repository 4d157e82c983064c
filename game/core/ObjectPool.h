#pragma once
// One pool's designer configuration: the kind, how many to create up front, the template's
// asset address and whether the pool may grow when its oldest object is still in use.

#include <string>

#include "game/core/EffectEnum.h"

namespace game {

struct ObjectPool {
  EffectEnum tag = EffectEnum::BulletGun1;
  int amountToPool = 0;
  std::string objectToPool;  // prefab address; empty when the kind has no template yet
  bool shouldExpand = true;

  template <class V>
  void Visit(V& v) {
    v("tag", tag);
    v("amountToPool", amountToPool);
    v("objectToPool", objectToPool);
    v("shouldExpand", shouldExpand);
  }
};

// The pool configuration of the global manager, read from data/GameConfig/Pools.
struct PoolConfig {
  std::vector<ObjectPool> items;  // one per EffectEnum value, in value order
  std::vector<EffectEnum> listEffectForAll;

  template <class V>
  void Visit(V& v) {
    v("items", items);
    v("listEffectForAll", listEffectForAll);
  }
};

}  // namespace game
