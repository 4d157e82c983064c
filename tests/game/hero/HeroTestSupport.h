/*
 * Gives the hero tests a shared fixture that runs the engine without a game loop. SetUp clears the
 * engine's global state, opens the preferences, registers the component types and then creates
 * ObjectPooling, an order in which each step finds what it needs. Tests build objects with the
 * helpers, set input, and advance time with Step, which carries that input through scripts,
 * physics, coroutines and tweens. The engine parts are process-wide singletons, so TearDown clears
 * them again before the next test. Derived fixtures must call HeroWorld::SetUp before their own
 * setup.
 */
#pragma once
// A small world for the hero's tests: fresh runtime, physics, tweens and input, preferences in a
// temporary folder, the shipped tables, the global manager without its pools, and a frame step
// in the loop's order. Helpers build a hero, walls, stand-in enemies and pooled bullets in code.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/VirtualInput.h"
#include "game/core/ObjectPool.h"
#include "game/core/ObjectPooling.h"
#include "game/core/StaticValue.h"
#include "game/hero/BulletAKController.h"
#include "game/hero/Controller2D.h"
#include "game/hero/HeroComponents.h"
#include "game/hero/PlayerController.h"

namespace game::testing {

class HeroWorld : public ::testing::Test {
 protected:
  using GameObject = engine::runtime::GameObject;
  using Vec2 = engine::runtime::Vec2;
  static constexpr float kDt = 1.0f / 60.0f;
  // Layer numbers are bit positions in collision masks: layer 9 is the mask value 1 << 9 = 512.
  static constexpr int kWallLayer = 9;
  static constexpr int kEnemyLayer = 6;

  std::filesystem::path dataDir;
  ObjectPooling* pooling = nullptr;

  void SetUp() override {
    std::random_device rd;
    // The random suffix gives each test its own folder, so preferences saved by one test or by a
    // parallel run are not read by another.
    dataDir = std::filesystem::temp_directory_path() / ("gunner-hero-" + std::to_string(rd()));
    std::filesystem::create_directories(dataDir);
    ResetWorld();
    std::string error;
    ASSERT_TRUE(engine::io::Preferences::Open(dataDir, &error)) << error;
    engine::render::RenderSystem::RegisterComponents();
    engine::anim::AnimComponents::RegisterComponents();
    RegisterHeroComponents();
    GameObject* manager = GameObject::Create("ObjectPooling");
    pooling = manager->AddComponent<ObjectPooling>();
    // The empty configuration leaves the pools unfilled. A test that needs pooled objects adds
    // them through AddToPool.
    pooling->SetPoolConfig({});
  }

  void TearDown() override {
    // The world goes first, while the preferences are still open for any component code the reset
    // runs. Removing the folder with an error code means a failed removal neither throws nor fails
    // the test.
    ResetWorld();
    engine::io::Preferences::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  static void ResetWorld() {
    // Tweens are killed before the runtime drops its objects, so none is left pointing at
    // something that is gone.
    engine::tween::TweenManager::Instance().KillAll();
    engine::runtime::Runtime::Instance().Reset();
    engine::runtime::SceneManager::Reset();
    engine::runtime::Time::Reset();
    engine::physics::Physics2D::Reset();
    engine::ui::VirtualInput::Reset();
  }

  static void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) {
      engine::ui::VirtualInput::NewFrame();
      engine::runtime::Time::BeginFrame(dt);
      engine::runtime::SceneManager::Update();
      auto& rt = engine::runtime::Runtime::Instance();
      rt.RunStarts();
      // With a delta of zero, fixed updates and physics are skipped, while updates, coroutines and
      // tweens still run.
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
      // Destroyed objects are flushed last, so a test that calls Destroy needs a further Step to
      // clear them away.
      rt.FlushDestroyed();
    }
  }
  // Adding 0.5 rounds to the nearest frame count, because the float division can land just below a
  // whole number. At the default step, 0.35 s is 21 frames.
  static void StepSeconds(float seconds, float dt = kDt) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }

  // A hero at its start point, through the appear sequence (first run: no opening cut scene
  // shown yet, so it is unlocked at once).
  PlayerController* MakeHero() {
    GameObject* obj = GameObject::Create("Player");
    obj->SetTag("Player");
    // The object stays inactive while its parts are added and the shoot point is connected, so
    // PlayerController finds them all on activation. The Step at the end runs the start callbacks.
    obj->SetActive(false);
    auto* mover = obj->AddComponent<Controller2D>();
    // Only the wall layer is in the mover's mask; enemy boxes on layer 6 are left out.
    mover->collisionMask = 1 << kWallLayer;
    obj->AddComponent<engine::anim::SkeletonGhost>();
    GameObject* point = GameObject::Create("ShootPoint", obj);
    point->transform().SetLocalPosition({0.9f, 0.8f});
    auto* hero = obj->AddComponent<PlayerController>();
    hero->trnShootPoint = &point->transform();
    obj->SetActive(true);
    Step();
    return hero;
  }

  static GameObject* MakeBox(const char* name, int layer, Vec2 center, Vec2 size, bool trigger = false) {
    GameObject* obj = GameObject::Create(name);
    obj->SetLayer(layer);
    obj->transform().SetPosition(center);
    auto* box = obj->AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    // Pushes the new position to physics at once, so queries made before the next step already see
    // the box.
    engine::physics::Physics2D::SyncTransforms();
    return obj;
  }

  // `count` AK bullets in the AK's pool, made in code with a long lifetime unless told.
  void FillBulletPool(int count, float lifetime = 10) {
    for (int i = 0; i < count; ++i) {
      GameObject* b = GameObject::Create("BulletAK47");
      b->SetActive(false);
      auto* c = b->AddComponent<BulletAKController>();
      c->timeDisable = lifetime;
      pooling->AddToPool("BulletAK47", b);
    }
  }

  // Pooled objects of `name` now active.
  int ActiveInPool(const char* name) const {
    // Looks through the scene's BulletAKController components instead of asking the pool. An
    // object without that component is not counted, whatever its name.
    int n = 0;
    for (auto* obj : GameObject::FindObjectsOfType<BulletAKController>(true)) {
      if (obj->gameObject().name() == name && obj->gameObject().activeInHierarchy()) ++n;
    }
    return n;
  }

  static void HoldFire(bool down) { engine::ui::VirtualInput::SetButton("Fire1", down); }
  // The axes hold their values from frame to frame until they are set again, so one call covers a
  // whole StepSeconds.
  static void Stick(float x, float y) {
    engine::ui::VirtualInput::SetAxis("Horizontal", x);
    engine::ui::VirtualInput::SetAxis("Vertical", y);
  }
};

}  // namespace game::testing
