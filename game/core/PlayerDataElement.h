#pragma once
// Static numbers of one playable character, by character level 0..10 (PlayerData/PlayerData).

#include <cstdint>
#include <vector>

#include "game/core/CharacterPerk.h"
#include "game/core/CharacterType.h"
#include "game/core/UpgradeResources.h"

namespace game {

struct PlayerDataElement {
  static constexpr int32_t kMaxLevel = 10;
  static constexpr int32_t kLevelCount = kMaxLevel + 1;

  CharacterType characterType = CharacterType::CameraGunner;
  SpecialSkin specialSkin = SpecialSkin::None;
  UpgradeResources upgradeResources = UpgradeResources::Coin;
  float priceBuyGem = 0;
  std::vector<float> baseHP;         // maximum health at each level
  std::vector<float> baseMoveSpeed;  // run speed at each level
  std::vector<float> priceUpdate;    // entry i: price of reaching level i

  template <class V>
  void Visit(V& v) {
    v("characterType", characterType);
    v("specialSkin", specialSkin);
    v("upgradeResources", upgradeResources);
    v("priceBuyGem", priceBuyGem);
    v("baseHP", baseHP);
    v("baseMoveSpeed", baseMoveSpeed);
    v("priceUpdate", priceUpdate);
  }
};

}  // namespace game
