#pragma once
// Level objects on the real loop: physics at its fixed step, tweens after the routines, a fresh
// preferences store, and a global manager whose pools hold small templates made here.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/io/Prefab.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "game/core/ObjectPooling.h"
#include "game/level/ObjectsComponents.h"
#include "support/GameFixture.h"

namespace game::testing {

class LevelObjectsTest : public GameFixture {
 protected:
  using GameObject = engine::runtime::GameObject;
  using Vec2 = engine::runtime::Vec2;

  void SetUp() override {
    GameFixture::SetUp();
    engine::physics::Physics2D::Reset();
    auto& app = engine::platform::Application::Instance();
    app.AddSystem(engine::platform::Phase::FixedStep, [] {
      engine::physics::PhysicsWorld::Instance().Step(engine::runtime::Time::fixedDeltaTime());
    });
    app.AddSystem(engine::platform::Phase::AfterCoroutines, [] {
      engine::tween::TweenManager::Instance().Update(engine::runtime::Time::deltaTime(),
                                                     engine::runtime::Time::unscaledDeltaTime());
    });
    RegisterObjectsComponents();
  }

  void TearDown() override {
    engine::tween::TweenManager::Instance().KillAll();
    GameFixture::TearDown();
    engine::physics::Physics2D::Reset();
  }

  // Frames of the loop covering `seconds` of game time.
  static void Seconds(float seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0f - 1e-4f))); }

  // A global manager whose pools hold copies of the given templates (pool name -> prefab JSON).
  // Every other pool is empty.
  void MakePools(const std::vector<std::pair<EffectEnum, nlohmann::json>>& templates, int copies = 3) {
    pooling = GameObject::Create("ObjectPooling")->AddComponent<ObjectPooling>();
    PoolConfig config;
    for (int i = 0; i < static_cast<int>(EnumCount<EffectEnum>()); ++i)
      config.items.push_back({static_cast<EffectEnum>(i), 0, "", false});
    pooling->SetPoolConfig(config);
    Step();
    for (const auto& [kind, prefab] : templates) {
      for (int i = 0; i < copies; ++i) {
        std::string error;
        GameObject* obj = engine::io::Prefab::Instantiate(prefab, nullptr, &error);
        ASSERT_NE(obj, nullptr) << error;
        pooling->AddToPool(EnumName(kind), obj);
      }
    }
  }

  // A shootable object of component type T at `at`, on the obstacle layer with `tag`, with a
  // static box collider, a "Visual" child and, when a controller is named, an animation state
  // machine running it. `before` runs on T before the object wakes (designer values).
  template <class T, class F>
  T* MakeObstacle(Vec2 at, const std::string& tag, const char* controller, F before) {
    GameObject* obj = GameObject::Create("Obstacle");
    obj->SetActive(false);
    obj->SetLayer(8);
    obj->SetTag(tag);
    obj->transform().SetPosition(at);
    GameObject::Create("Visual", obj);
    auto* box = obj->AddComponent<engine::physics::BoxCollider2D>();
    box->SetSize({1, 1});
    if (controller) obj->AddComponent<engine::anim::Animator>()->controller = controller;
    T* t = obj->AddComponent<T>();
    before(*t);
    obj->SetActive(true);
    return t;
  }
  template <class T>
  T* MakeObstacle(Vec2 at, const std::string& tag = "BinGift") {
    return MakeObstacle<T>(at, tag, nullptr, [](T&) {});
  }

  // The objects of pool `name` now in use.
  std::vector<GameObject*> InUse(std::string_view name) const {
    std::vector<GameObject*> out;
    if (const PoolQueue* q = pooling ? pooling->FindPool(name) : nullptr) {
      for (std::size_t i = 0; i < q->size(); ++i)
        if (q->At(i)->activeSelf()) out.push_back(q->At(i));
    }
    return out;
  }

  ObjectPooling* pooling = nullptr;
};

}  // namespace game::testing
