#pragma once
// Static numbers of one gun, by gun level 0..20 (shipped in PlayerData/GunData).

#include <cstdint>
#include <vector>

#include "game/core/Color32.h"
#include "game/core/GunType.h"

namespace game {

struct GunElement {
  static constexpr int32_t kMaxLevel = 20;
  static constexpr int32_t kLevelCount = kMaxLevel + 1;

  GunType gunType = GunType::AK;
  float forceSpeed = 0;                    // recoil speed while firing
  std::vector<float> baseDamage;           // damage per shot (per tick for beam and flame guns)
  std::vector<float> baseAttackSpeed;      // shots per second
  std::vector<float> baseBulletSpeed;      // projectile speed
  bool isCoinUpgrade = false;              // level-ups paid in coins (true) or gems (false)
  std::vector<int32_t> coinUpgrade;        // entry i: price of reaching level i
  std::vector<Color32> textUpgradeColor;   // colour of the gun's name at each level
  std::vector<int32_t> indexSpriteBullet;  // bullet icon "TextureGun/<gun>/<n>" at each level

  template <class V>
  void Visit(V& v) {
    v("gunType", gunType);
    v("forceSpeed", forceSpeed);
    v("baseDamage", baseDamage);
    v("baseAttackSpeed", baseAttackSpeed);
    v("baseBulletSpeed", baseBulletSpeed);
    v("isCoinUpgrade", isCoinUpgrade);
    v("coinUpgrade", coinUpgrade);
    v("textUpgradeColor", textUpgradeColor);
    v("indexSpriteBullet", indexSpriteBullet);
  }
};

}  // namespace game
