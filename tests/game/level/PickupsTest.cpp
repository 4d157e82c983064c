/*
 * Checks when a dropped booster can be taken and by whom. A pickup first spends about half a
 * second appearing and cannot be taken; after that an overlapping body tagged Player takes it,
 * which switches it off, while one tagged Enemy does not. The bodies are kinematic and stay where
 * they are put, so the tests place body and pickup on the same spot.
 */
#include <gtest/gtest.h>

#include "LevelObjectsFixture.h"
#include "game/level/DropBoosterController.h"

namespace game::testing {
namespace {

class BoosterPickupTest : public LevelObjectsTest {
 protected:
  DropBoosterController* MakePickup(Vec2 at, ObstacleType type) {
    GameObject* obj = GameObject::Create("DropBooster");
    // Activation starts the appearing phase, so it waits until position, collider and type are
    // set.
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    GameObject::Create("Visual", obj);
    auto* body = obj->AddComponent<engine::physics::Rigidbody2D>();
    body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
    auto* circle = obj->AddComponent<engine::physics::CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetIsTrigger(true);
    auto* pickup = obj->AddComponent<DropBoosterController>();
    pickup->obstacleType = type;
    obj->SetActive(true);
    return pickup;
  }
  static GameObject* MakeBody(Vec2 at, const char* tag) {
    GameObject* obj = GameObject::Create(tag);
    obj->SetTag(tag);
    obj->transform().SetPosition(at);
    auto* body = obj->AddComponent<engine::physics::Rigidbody2D>();
    body->SetBodyType(engine::physics::RigidbodyType2D::Kinematic);
    obj->AddComponent<engine::physics::BoxCollider2D>()->SetSize({0.8f, 1.6f});
    return obj;
  }
};

// The hero stands there from the start and does not move, so the overlap has to be noticed when
// the collider comes on, without anybody walking in.
TEST_F(BoosterPickupTest, CannotBeTakenWhileItAppears) {
  MakeBody({0, 0}, "Player");
  DropBoosterController* pickup = MakePickup({0, 0}, ObstacleType::Electric);
  EXPECT_FALSE(pickup->isTakeable());
  Seconds(0.4f);
  EXPECT_TRUE(pickup->gameObject().activeSelf());
  // Once its collider is back, the hero standing on it takes it.
  Seconds(0.2f);
  EXPECT_FALSE(pickup->gameObject().activeSelf());
}

TEST_F(BoosterPickupTest, OnlyTheHeroTakesIt) {
  MakeBody({3, 0}, "Enemy");
  DropBoosterController* pickup = MakePickup({3, 0}, ObstacleType::Fridge);
  Seconds(1);
  EXPECT_TRUE(pickup->gameObject().activeSelf());
  EXPECT_TRUE(pickup->isTakeable());
  // A pickup from the pool appears afresh each time.
  pickup->gameObject().SetActive(false);
  pickup->gameObject().SetActive(true);
  EXPECT_FALSE(pickup->isTakeable());
}

}  // namespace
}  // namespace game::testing
