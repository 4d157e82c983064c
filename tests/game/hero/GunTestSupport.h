#pragma once
// Helpers for the guns' tests: recording stand-ins for enemies and obstacles, pools of any shot
// kind made in code, and a hero holding a given gun.

#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "game/core/GunType.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/BulletBase.h"
#include "game/level/ObstacleBase.h"

namespace game::testing {

// Stand-ins that only record the hits reported to them.
class RecordingEnemy : public EnemyBase {
 public:
  void OnAwake() override {}
  void OverrideEnable() override {}
  void OnUpdate() override {}
  void TakeDmg(float dmg, engine::runtime::Vec3 dir, bool isPlayerBuller) override {
    ++hits;
    lastDmg = dmg;
    lastDir = dir;
    lastFromHero = isPlayerBuller;
  }
  int hits = 0;
  float lastDmg = -1;
  engine::runtime::Vec3 lastDir;
  bool lastFromHero = false;
};

class RecordingObstacle : public ObstacleBase {
 public:
  void TakeDmg(float dmg, engine::runtime::Vec3 dir) override {
    ++hits;
    lastDmg = dmg;
    lastDir = dir;
  }
  int hits = 0;
  float lastDmg = -1;
  engine::runtime::Vec3 lastDir;
};

class GunWorld : public HeroWorld {
 protected:
  // `count` shots of component T in the pool `pool`, long-lived unless told.
  template <class T>
  std::vector<T*> FillPool(const char* pool, int count, float lifetime = 10) {
    std::vector<T*> made;
    for (int i = 0; i < count; ++i) {
      GameObject* b = GameObject::Create(pool);
      b->SetActive(false);
      auto* c = b->AddComponent<T>();
      c->timeDisable = lifetime;
      pooling->AddToPool(pool, b);
      made.push_back(c);
    }
    return made;
  }

  // Plain objects in an effect pool, to count what was placed.
  std::vector<GameObject*> FillEffects(const char* pool, int count) {
    std::vector<GameObject*> made;
    for (int i = 0; i < count; ++i) {
      GameObject* e = GameObject::Create(pool);
      e->SetActive(false);
      pooling->AddToPool(pool, e);
      made.push_back(e);
    }
    return made;
  }

  template <class T>
  static std::vector<T*> Active(const std::vector<T*>& all) {
    std::vector<T*> out;
    for (T* t : all) {
      if (t->gameObject().activeSelf()) out.push_back(t);
    }
    return out;
  }
  static int ActiveCount(const std::vector<GameObject*>& all) {
    int n = 0;
    for (GameObject* e : all) n += e->activeSelf() ? 1 : 0;
    return n;
  }

  // The hero holding `gun`, ready to fire at once.
  PlayerController* MakeHeroWith(GunType gun) {
    pooling->UserEmpty.gunTypeEquipped = gun;
    PlayerController* hero = MakeHero();
    hero->indexGunUsing = static_cast<int>(gun);
    hero->timeElapsed = hero->delayTime;
    return hero;
  }

  template <class T>
  T* Target(const char* name, int layer, const char* tag, Vec2 at, Vec2 size = {0.6f, 2}) {
    GameObject* obj = MakeBox(name, layer, at, size, true);
    obj->SetTag(tag);
    return obj->AddComponent<T>();
  }
};

}  // namespace game::testing
