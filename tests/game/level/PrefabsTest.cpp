/*
 * Loads the level's prefabs by address and checks that they arrive with the components, tags,
 * layers and references the game relies on. Load turns a prefab that cannot be created into a
 * failed check with its address and error, and returns null. The loops then go on to the next
 * address, so one broken prefab does not hide the state of the rest. Most checks run right after
 * loading, with no frame in between, so the values must come from the prefab or from waking up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LevelObjectsFixture.h"
#include "engine/anim/AnimComponents.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "game/core/DisableWithTime.h"
#include "game/level/BarrelController.h"
#include "game/level/BarrelExplosion.h"
#include "game/level/BinGift.h"
#include "game/level/BoosterController.h"
#include "game/level/DropBoosterController.h"
#include "game/level/DropItem.h"
#include "game/level/LaserGate.h"
#include "game/level/ParallaxLayer.h"
#include "game/level/WallColision.h"
#include "game/level/WallDefenseController.h"
#include "game/ui/PopupText.h"

namespace game::testing {
namespace {

using engine::io::Prefab;

class PrefabsTest : public LevelObjectsTest {
 protected:
  // Component types have to be registered before the first load, because the registry finds them
  // by name.
  void SetUp() override {
    LevelObjectsTest::SetUp();
    engine::render::RenderSystem::RegisterComponents();
    engine::anim::AnimComponents::RegisterComponents();
    // Registered only if the name is not taken yet, since an earlier test in the same process may
    // have done it already.
    if (!engine::io::ComponentRegistry::Has("DisableWithTime"))
      engine::io::ComponentRegistry::Register<DisableWithTime>("DisableWithTime");
  }
  GameObject* Load(const std::string& address) {
    std::string error;
    GameObject* obj = Prefab::Instantiate(address, nullptr, &error);
    // A fatal ASSERT cannot be used in a function that returns a value, so this check only records
    // the failure and the caller has to handle null.
    EXPECT_NE(obj, nullptr) << address << ": " << error;
    return obj;
  }
  // A trigger on a kinematic body reports overlaps while gravity and collisions leave its movement
  // alone. A missing collider or body gives false, because both pointers are tested before they
  // are used.
  static bool IsMovingTrigger(GameObject& obj) {
    auto* c = obj.GetComponent<engine::physics::Collider2D>();
    auto* rb = obj.GetComponent<engine::physics::Rigidbody2D>();
    return c && c->isTrigger() && rb && rb->bodyType() == engine::physics::RigidbodyType2D::Kinematic;
  }
};

// BinGift is also one of the tags a barrel's blast hurts, so a prefab without it would stand
// unharmed next to an exploding barrel. The collider has to be solid, in contrast to the triggers
// of the drops.
TEST_F(PrefabsTest, ShootableObstaclesAreTaggedOnTheObstacleLayerWithABody) {
  for (const char* address :
       {"objects/Bin", "objects/Barrel", "objects/BoxFridge", "objects/BoxPayphone", "objects/BoxElectric",
        "objects/BoxHeal", "objects/DeathBox", "objects/BoxBarrel"}) {
    GameObject* obj = Load(address);
    if (!obj) continue;
    EXPECT_EQ(obj->layer(), 8) << address;
    EXPECT_TRUE(obj->CompareTag("BinGift")) << address;
    auto* collider = obj->GetComponent<engine::physics::Collider2D>();
    // Fatal because the pointer is used next. This ends the whole test, while a prefab that fails
    // to load only skips its own address.
    ASSERT_NE(collider, nullptr) << address;
    EXPECT_FALSE(collider->isTrigger()) << address;
    EXPECT_NE(obj->GetComponent<ObstacleBase>(), nullptr) << address;
    EXPECT_NE(obj->transform().Find("Visual"), nullptr) << address;
  }
}

// The kind decides which pickup a box releases when it breaks, so a BoxFridge marked HealBox would
// give health instead of damage. maxHealth must be above 0 because the damaged look is judged
// against it.
TEST_F(PrefabsTest, BoostersBoxesCarryTheirKindAndTheirExplosionFirst) {
  const std::pair<const char*, ObstacleType> boxes[] = {
      {"objects/BoxFridge", ObstacleType::Fridge},     {"objects/BoxPayphone", ObstacleType::Payphone},
      {"objects/BoxElectric", ObstacleType::Electric}, {"objects/BoxHeal", ObstacleType::HealBox},
      {"objects/DeathBox", ObstacleType::DeathBox},    {"objects/BoxBarrel", ObstacleType::BarrelExplosion},
  };
  for (const auto& [address, type] : boxes) {
    GameObject* obj = Load(address);
    if (!obj) continue;
    auto* box = obj->GetComponent<BoosterController>();
    ASSERT_NE(box, nullptr) << address;
    EXPECT_EQ(box->obstacleType, type) << address;
    EXPECT_GT(box->maxHealth, 0) << address;
    EXPECT_NE(box->parExplosion, nullptr) << address;
    EXPECT_NE(box->m_collider2D, nullptr) << address;
    ASSERT_NE(box->m_animatior, nullptr) << address;
    EXPECT_NE(box->m_animatior->runtimeAnimatorController(), nullptr) << address;
  }
  auto* barrel = Load("objects/Barrel")->GetComponent<BarrelController>();
  ASSERT_NE(barrel, nullptr);
  ASSERT_NE(barrel->m_animatior, nullptr);
  EXPECT_NE(barrel->m_animatior->runtimeAnimatorController(), nullptr);
}

// Several sizes share one kind, such as three coin prefabs with DropType::Coin, so the address
// alone does not tell what is collected and dropType has to be right in each prefab.
TEST_F(PrefabsTest, DropsCarryTheirKindAndAreMovingTriggers) {
  const std::pair<const char*, DropType> drops[] = {
      {"DropItem", DropType::Coin},    {"DropCoinSmall", DropType::Coin}, {"DropCoinBig", DropType::Coin},
      {"DropExpSmall", DropType::Exp}, {"DropExpBig", DropType::Exp},     {"DropGem", DropType::Gem},
  };
  for (const auto& [address, type] : drops) {
    GameObject* obj = Load(address);
    if (!obj) continue;
    auto* drop = obj->GetComponent<DropItem>();
    ASSERT_NE(drop, nullptr) << address;
    EXPECT_EQ(drop->dropType, type) << address;
    EXPECT_FLOAT_EQ(drop->waitTime, 1.5f) << address;
    EXPECT_NE(drop->m_collider, nullptr) << address;
    EXPECT_TRUE(IsMovingTrigger(*obj)) << address;
  }
  // The pairs match the ones a breaking box uses: a Fridge box releases DropX2Damage, and that
  // pickup carries Fridge again. A mismatch would hand the hero a different boost from the one the
  // box stands for.
  const std::pair<const char*, ObstacleType> boosters[] = {
      {"DropX2Damage", ObstacleType::Fridge},        {"DropX2MoveSpeed", ObstacleType::Payphone},
      {"DropX2AttackSpeed", ObstacleType::Electric}, {"DropX2Health", ObstacleType::HealBox},
      {"DeathBoxDrop", ObstacleType::DeathBox},
  };
  for (const auto& [address, type] : boosters) {
    GameObject* obj = Load(address);
    if (!obj) continue;
    auto* pickup = obj->GetComponent<DropBoosterController>();
    ASSERT_NE(pickup, nullptr) << address;
    EXPECT_EQ(pickup->obstacleType, type) << address;
    EXPECT_TRUE(IsMovingTrigger(*obj)) << address;
  }
}

TEST_F(PrefabsTest, EffectsSwitchThemselvesOff) {
  for (const char* address : {"EffectCollectCoin", "EffectCollectGem", "BarrelExplosion"}) {
    GameObject* obj = Load(address);
    if (!obj) continue;
    auto* off = obj->GetComponent<DisableWithTime>();
    ASSERT_NE(off, nullptr) << address;
    EXPECT_GT(off->time, 0) << address;
    std::vector<engine::render::ParticleSystem*> fx;
    // Passing true includes inactive children, so an effect whose particles start switched off
    // still counts.
    obj->GetComponentsInChildren(fx, true);
    EXPECT_FALSE(fx.empty()) << address;
  }
  GameObject* blast = Load("BarrelExplosion");
  ASSERT_NE(blast, nullptr);
  auto* b = blast->GetComponent<BarrelExplosion>();
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->m_collider, nullptr);
  EXPECT_TRUE(IsMovingTrigger(*blast));
}

TEST_F(PrefabsTest, PopupGateAndWall) {
  GameObject* popup = Load("DmgPopup");
  ASSERT_NE(popup, nullptr);
  auto* p = popup->GetComponent<PopupText>();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->txtDmg, nullptr);
  EXPECT_GT(p->startSizeFont, 0);

  // The wall's collider has to agree with startOn as soon as the gate is loaded: on for a gate
  // that starts on, off for one that does not. Otherwise the hero would be stopped by an open gate
  // or walk through a closed one.
  for (const char* address : {"objects/LaserGate", "objects/LaserGateOn"}) {
    GameObject* obj = Load(address);
    if (!obj) continue;
    auto* gate = obj->GetComponent<LaserGate>();
    ASSERT_NE(gate, nullptr) << address;
    ASSERT_NE(gate->colliderWall, nullptr) << address;
    EXPECT_EQ(gate->colliderWall->gameObject().layer(), 9) << address;  // the layer the hero's mover stops at
    EXPECT_EQ(gate->colliderWall->enabled(), gate->startOn) << address;
  }

  GameObject* wall = Load("objects/WallDefense");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(wall->GetComponent<WallDefenseController>(), nullptr);
  std::vector<WallColision*> pieces;
  wall->GetComponentsInChildren(pieces);
  // Only a lower bound, so a wall may gain pieces without breaking the test, but each piece found
  // must be on the wall layer and have its sprite renderer set.
  EXPECT_GE(pieces.size(), 4u);
  for (WallColision* piece : pieces) {
    EXPECT_EQ(piece->gameObject().layer(), WallColision::kWallLayer);
    EXPECT_NE(piece->sprRender, nullptr);
  }
}

// Four worlds times four kinds gives 16 addresses, such as props/Ground_W1. For three of the kinds
// loading is the whole check; a background also needs its three parallax layers.
TEST_F(PrefabsTest, PropsOfEveryWorldLoad) {
  for (int world = 1; world <= 4; ++world) {
    for (const char* kind : {"Ground_W", "BackWall_W", "Background_W", "WallBlock_W"}) {
      std::string address = std::string("props/") + kind + std::to_string(world);
      GameObject* obj = Load(address);
      if (!obj) continue;
      // kind is a plain character pointer, so it is wrapped in a string to compare the text and
      // not the address.
      if (std::string(kind) == "Background_W") {
        std::vector<ParallaxLayer*> layers;
        obj->GetComponentsInChildren(layers);
        EXPECT_EQ(layers.size(), 3u) << address;
      }
    }
  }
  EXPECT_NE(Load("props/Boundary"), nullptr);
  EXPECT_NE(Load("props/StreetLamp"), nullptr);
}

}  // namespace
}  // namespace game::testing
