/*
 * Builds a small game world that tests drive by hand, one frame per pass of Step. SetUp clears the
 * engine's global state, registers the component types and creates the pool and the level
 * controller; the Make helpers then add a hero, cages, freed allies and enemy bodies. Component
 * types must be registered before a prefab is instantiated, and colliders synced before a query
 * sees them in place. Tests share the pooling, manager and hero pointers, and TearDown clears the
 * global state again for the next test.
 */
#pragma once
// A small play world for the allies' tests: fresh runtime, physics, tweens, the shipped assets,
// the global manager with a pool of the ally's segmented shots made here, a level controller
// that never starts its level, a hero and caged allies from the real cage prefab. A frame runs
// in the loop's order.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Prefab.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/VirtualInput.h"
#include "game/ally/AIController.h"
#include "game/ally/AIState.h"
#include "game/ally/AllyComponents.h"
#include "game/ally/CageRescueController.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemiesComponents.h"
#include "game/hero/BulletAKController.h"
#include "game/hero/BulletCollision.h"
#include "game/hero/BulletGun1Controller.h"
#include "game/hero/Controller2D.h"
#include "game/hero/HeroComponents.h"
#include "game/hero/PlayerController.h"
#include "game/level/ObjectsComponents.h"

namespace game::testing {

class AllyWorld : public ::testing::Test {
 protected:
  using GameObject = engine::runtime::GameObject;
  using Vec2 = engine::runtime::Vec2;
  using Vec3 = engine::runtime::Vec3;
  static constexpr float kDt = 1.0f / 60.0f;
  // Has to be a layer that the ally's layerEnemy mask includes, or it would not see the bodies
  // made here. As a mask it is 1 << 6, or 64.
  static constexpr int kEnemyLayer = 6;

  std::filesystem::path dataDir;
  ObjectPooling* pooling = nullptr;
  GameManager* manager = nullptr;
  PlayerController* hero = nullptr;

  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps test processes that run at the same time from sharing preferences.
    dataDir = std::filesystem::temp_directory_path() / ("gunner-ally-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
    ResetWorld();
    std::string error;
    ASSERT_TRUE(engine::io::Preferences::Open(dataDir, &error)) << error;
    engine::render::RenderSystem::RegisterComponents();
    engine::anim::AnimComponents::RegisterComponents();
    RegisterHeroComponents();
    RegisterEnemiesComponents();
    RegisterObjectsComponents();
    RegisterAllyComponents();
    // A fixed seed makes the random idles and run points repeat from run to run.
    engine::runtime::Random::InitState(7);
    GameObject* global = GameObject::Create("ObjectPooling");
    pooling = global->AddComponent<ObjectPooling>();
    // An empty configuration leaves the pool with just what FillShotPool adds.
    pooling->SetPoolConfig({});
    pooling->fightMode = static_cast<int>(FightMode::Normal);
    GameObject* level = GameObject::Create("GameManager");
    manager = level->AddComponent<GameManager>();
    // The controller answers what the allies ask but never loads a level of its own.
    manager->SetEnabled(false);
    ASSERT_EQ(GameManager::THIS, manager);
  }

  void TearDown() override {
    // The world goes before the preferences close, so objects being destroyed still find them
    // open.
    ResetWorld();
    engine::io::Preferences::Close();
    std::error_code ec;
    // The overload with an error code does not throw, so a leftover directory cannot fail a test.
    std::filesystem::remove_all(dataDir, ec);
  }

  static void ResetWorld() {
    // Tweens go first, as they may still refer to objects that the runtime reset removes.
    engine::tween::TweenManager::Instance().KillAll();
    engine::runtime::Runtime::Instance().Reset();
    engine::runtime::SceneManager::Reset();
    engine::runtime::Time::Reset();
    engine::physics::Physics2D::Reset();
    engine::ui::VirtualInput::Reset();
    engine::platform::Haptics::Reset();
  }

  // Objects made between calls get their start at the beginning of the next frame, and destroyed
  // ones disappear at its end. Tests therefore step once after creating or destroying something.
  static void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) {
      engine::runtime::Time::BeginFrame(dt);
      engine::runtime::SceneManager::Update();
      auto& rt = engine::runtime::Runtime::Instance();
      rt.RunStarts();
      // With time stopped, physics is skipped while updates and tweens still run.
      if (engine::runtime::Time::deltaTime() > 0) {
        rt.RunFixedUpdate();
        engine::physics::PhysicsWorld::Instance().Step(engine::runtime::Time::deltaTime());
      }
      rt.RunUpdate();
      rt.RunCoroutines();
      // Tweens run after the updates, so a tweened position overrides what an update set in the
      // same frame.
      engine::tween::TweenManager::Instance().Update(engine::runtime::Time::deltaTime(),
                                                     engine::runtime::Time::unscaledDeltaTime());
      rt.RunLateUpdate();
      rt.RunEndOfFrame();
      rt.FlushDestroyed();
    }
  }
  // Rounds to the nearest frame, as cutting off could lose one to float error: 0.6 seconds is 36
  // frames.
  static void StepSeconds(float seconds, float dt = kDt) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }

  // The mode is stored in two places, and both must agree.
  void SetMode(FightMode mode) {
    manager->levelData.fightMode = mode;
    pooling->fightMode = static_cast<int>(mode);
  }

  // The hero standing still at `at` (no input in these tests).
  PlayerController* MakeHero(Vec2 at = {0, 0}) {
    GameObject* obj = GameObject::Create("Player");
    obj->SetTag("Player");
    // Inactive until its children and start point exist, so that activation finds them.
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    obj->AddComponent<Controller2D>()->collisionMask = 0;
    for (const char* child : {"Skeleton", "ShootPoint", "Effects", "CameraAnchor"})
      GameObject::Create(child, obj);
    hero = obj->AddComponent<PlayerController>();
    hero->startPoint = at;
    obj->SetActive(true);
    Step();
    // Placed again because the first frame may have moved the hero.
    obj->transform().SetPosition(at);
    engine::physics::Physics2D::SyncTransforms();
    hero->isLockMove = true;
    return hero;
  }

  // A cage from the shipped prefab with its feet at `at`.
  CageRescueController* MakeCage(Vec2 at) {
    std::string error;
    GameObject* obj = engine::io::Prefab::Instantiate("objects/Cage", nullptr, &error);
    EXPECT_NE(obj, nullptr) << error;
    // A prefab that fails to load records a test failure and gives null, which callers must check.
    if (!obj) return nullptr;
    obj->transform().SetPosition(at);
    engine::physics::Physics2D::SyncTransforms();
    return obj->GetComponent<CageRescueController>();
  }

  // A freed ally beside the hero, already running.
  AIController* MakeFreedAlly(Vec2 at) {
    CageRescueController* cage = MakeCage(at);
    if (!cage) return nullptr;
    Step();
    // Far more than the healths used in these tests, so one blow is enough. In protect levels the
    // ally still waits for its knock after this.
    cage->TakeDmg(1000, {1, 0, 0});
    Step();
    return cage->aiController;
  }

  // `count` segmented shots in the ally's pool, each with two segments.
  void FillShotPool(int count, float lifetime = 3) {
    for (int i = 0; i < count; ++i) {
      GameObject* b = GameObject::Create("BulletGun1");
      // An inactive object counts as waiting in the pool. Repeated calls add to what is already
      // there.
      b->SetActive(false);
      auto* c = b->AddComponent<BulletGun1Controller>();
      c->timeDisable = lifetime;
      for (float x : {0.0f, -0.2f}) {
        GameObject* seg = GameObject::Create("Segment", b);
        seg->transform().SetLocalPosition({x, 0});
        seg->AddComponent<BulletCollision>();
      }
      pooling->AddToPool("BulletGun1", b);
    }
  }

  int ShotsInFlight() const {
    int n = 0;
    // The search includes inactive shots; the check on the hierarchy then leaves out those still
    // waiting.
    for (auto* b : GameObject::FindObjectsOfType<BulletGun1Controller>(true))
      n += b->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
  }

  // A stand-in enemy body on the enemy layer, centred `height` above `feet`.
  static GameObject* MakeEnemyBody(Vec2 feet, Vec2 size = {0.8f, 1.5f}) {
    GameObject* obj = GameObject::Create("Enemy");
    obj->SetLayer(kEnemyLayer);
    obj->transform().SetPosition(feet);
    auto* box = obj->AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize(size);
    // Raises the box by half its height so that it stands on the given point: a 1.5 tall body
    // spans 0 to 1.5 above it.
    box->SetOffset({0, size.y / 2});
    box->SetIsTrigger(true);
    engine::physics::Physics2D::SyncTransforms();
    return obj;
  }

  // Gives an empty string when there is no skeleton or nothing plays, so comparing it with a name
  // simply fails.
  static std::string TrackZero(const AIController& ai) {
    if (!ai.skeletonAnim) return {};
    const engine::anim::TrackEntry* e = ai.skeletonAnim->animationState().GetCurrent(0);
    return e ? std::string(e->animation().name()) : std::string();
  }

  static bool StateIs(const AIController& ai, const char* state) {
    return ai.m_animator && ai.m_animator->GetCurrentAnimatorStateInfo().IsName(state);
  }
};

}  // namespace game::testing
