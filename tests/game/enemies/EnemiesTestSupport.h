#pragma once
// A small play world for the enemies' tests: fresh runtime, physics, tweens, the shipped tables
// and assets, the global manager with hand-filled pools, a level controller that never starts
// its level, and a hero. Enemies come from their real prefabs; a frame runs in the loop's order.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimatorController.h"
#include "engine/io/Prefab.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/VirtualInput.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemiesComponents.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/Controller2D.h"
#include "game/hero/HeroComponents.h"
#include "game/hero/PlayerController.h"

namespace game::testing {

class EnemyWorld : public ::testing::Test {
 protected:
  using GameObject = engine::runtime::GameObject;
  using Vec2 = engine::runtime::Vec2;
  using Vec3 = engine::runtime::Vec3;
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int kEnemyLayer = 6;
  static constexpr int kWallLayer = 12;

  std::filesystem::path dataDir;
  ObjectPooling* pooling = nullptr;
  GameManager* manager = nullptr;
  PlayerController* hero = nullptr;

  void SetUp() override {
    std::random_device rd;
    dataDir = std::filesystem::temp_directory_path() / ("gunner-enemies-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
    ResetWorld();
    std::string error;
    ASSERT_TRUE(engine::io::Preferences::Open(dataDir, &error)) << error;
    engine::io::Preferences::SetInt("Vibrate", 1);
    engine::render::RenderSystem::RegisterComponents();
    engine::anim::AnimComponents::RegisterComponents();
    RegisterHeroComponents();
    RegisterEnemiesComponents();
    GameObject* global = GameObject::Create("ObjectPooling");
    pooling = global->AddComponent<ObjectPooling>();
    pooling->SetPoolConfig({});
    pooling->fightMode = static_cast<int>(FightMode::Normal);
    GameObject* level = GameObject::Create("GameManager");
    manager = level->AddComponent<GameManager>();
    // The controller keeps its tables but never loads a level of its own.
    manager->SetEnabled(false);
    ASSERT_EQ(GameManager::THIS, manager);
    ASSERT_FALSE(manager->enemyData.listEnemyData.empty());
  }

  void TearDown() override {
    ResetWorld();
    engine::io::Preferences::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  static void ResetWorld() {
    engine::tween::TweenManager::Instance().KillAll();
    engine::runtime::Runtime::Instance().Reset();
    engine::runtime::SceneManager::Reset();
    engine::runtime::Time::Reset();
    engine::physics::Physics2D::Reset();
    engine::ui::VirtualInput::Reset();
    engine::platform::Haptics::Reset();
  }

  static void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) {
      engine::runtime::Time::BeginFrame(dt);
      engine::runtime::SceneManager::Update();
      auto& rt = engine::runtime::Runtime::Instance();
      rt.RunStarts();
      if (engine::runtime::Time::deltaTime() > 0) {
        rt.RunFixedUpdate();
        engine::physics::PhysicsWorld::Instance().Step(engine::runtime::Time::deltaTime());
      }
      rt.RunUpdate();
      rt.RunCoroutines();
      engine::tween::TweenManager::Instance().Update(engine::runtime::Time::deltaTime(),
                                                     engine::runtime::Time::unscaledDeltaTime());
      rt.RunLateUpdate();
      rt.RunEndOfFrame();
      rt.FlushDestroyed();
    }
  }
  static void StepSeconds(float seconds, float dt = kDt) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }

  // Chapter 0 of a made-up level with the given damage (x) and health (y) factors.
  void SetChapterFactors(float x, float y, FightMode mode = FightMode::Normal) {
    manager->levelData.listSpawnChapterInfor.clear();
    SpawnLevelInfor chapter;
    chapter.xValue = x;
    chapter.yValue = y;
    manager->levelData.listSpawnChapterInfor.push_back(chapter);
    manager->levelData.fightMode = mode;
    manager->currentLevel = 0;
    pooling->fightMode = static_cast<int>(mode);
  }

  // The hero standing at `at`, able to take hits.
  PlayerController* MakeHero(Vec2 at = {0, 0}) {
    GameObject* obj = GameObject::Create("Player");
    obj->SetTag("Player");
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    auto* mover = obj->AddComponent<Controller2D>();
    mover->collisionMask = 0;
    hero = obj->AddComponent<PlayerController>();
    hero->startPoint = at;
    obj->SetActive(true);
    Step();
    obj->transform().SetPosition(at);
    engine::physics::Physics2D::SyncTransforms();
    hero->isCannotTakeDmg = false;
    hero->isLockMove = true;  // stands still: no input in these tests
    return hero;
  }

  // An enemy from its prefab (inactive until placed), then activated at `at`.
  template <class T = EnemyBase>
  T* Spawn(const char* prefab, Vec2 at) {
    std::string error;
    nlohmann::json root;
    GameObject* obj = engine::io::Prefab::Instantiate(prefab, nullptr, &error);
    EXPECT_NE(obj, nullptr) << error;
    if (!obj) return nullptr;
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    obj->SetActive(true);
    engine::physics::Physics2D::SyncTransforms();
    return obj->GetComponent<T>();
  }

  // Steps until the enemy's spawn state is over (its collider is back on).
  static void FinishSpawn(EnemyBase* enemy) {
    for (int i = 0; i < 120 && enemy->collider2DBox && !enemy->collider2DBox->enabled(); ++i) Step();
  }

  // `count` plain objects in pool `name`, so code that draws from it can be observed.
  void FillPool(const char* name, int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* obj = GameObject::Create(name);
      obj->SetActive(false);
      pooling->AddToPool(name, obj);
    }
  }
  // Pooled effects of `name` from a real prefab.
  void FillPoolFromPrefab(const char* name, int count) {
    for (int i = 0; i < count; ++i) {
      std::string error;
      GameObject* obj = engine::io::Prefab::Instantiate(name, nullptr, &error);
      ASSERT_NE(obj, nullptr) << error;
      obj->SetActive(false);
      pooling->AddToPool(name, obj);
    }
  }
  int ActiveCount(const char* name) const {
    int n = 0;
    for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
      if (!obj->IsDestroyed() && obj->name() == name && obj->activeInHierarchy()) ++n;
    }
    return n;
  }
  GameObject* FirstActive(const char* name) const {
    for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
      if (!obj->IsDestroyed() && obj->name() == name && obj->activeInHierarchy()) return obj;
    }
    return nullptr;
  }

  static GameObject* MakeBox(const char* name, int layer, Vec2 center, Vec2 size, bool trigger = false,
                             const char* tag = nullptr) {
    GameObject* obj = GameObject::Create(name);
    obj->SetLayer(layer);
    if (tag) obj->SetTag(tag);
    obj->transform().SetPosition(center);
    auto* box = obj->AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    engine::physics::Physics2D::SyncTransforms();
    return obj;
  }
};

}  // namespace game::testing
