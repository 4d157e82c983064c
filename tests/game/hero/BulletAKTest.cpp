// The AK bullet in flight: what it strikes, what it spends itself on, what it leaves behind.

#include <algorithm>
#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/enemies/EnemyBase.h"
#include "game/level/ObstacleBase.h"

namespace game::testing {
namespace {

using engine::runtime::Vec3;

// Stand-ins that only record the hits the bullet reports.
class RecordingEnemy : public EnemyBase {
 public:
  void OnAwake() override {}
  void OverrideEnable() override {}
  void OnUpdate() override {}
  void TakeDmg(float dmg, Vec3 dir, bool isPlayerBuller) override {
    ++hits;
    lastDmg = dmg;
    lastDir = dir;
    lastFromHero = isPlayerBuller;
  }
  int hits = 0;
  // Starts at -1 so that a hit for zero damage can be told from no hit at all.
  float lastDmg = -1;
  Vec3 lastDir;
  bool lastFromHero = false;
};

class RecordingObstacle : public ObstacleBase {
 public:
  void TakeDmg(float dmg, Vec3 dir) override {
    ++hits;
    lastDmg = dmg;
    lastDir = dir;
  }
  int hits = 0;
  // The hard obstacle below is struck for 0, which the -1 start keeps distinct from an untouched
  // target.
  float lastDmg = -1;
  Vec3 lastDir;
};

// Fires real bullets through the physics world at recording targets. The shots travel along y = 5,
// so a target's distance divided by 20 gives its time of impact, and the step lengths in the tests
// follow from that.
class BulletAKTest : public HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    hero = MakeHero();
    // An unusual damage value, so a match in a recorder points to the hero's own damage and not to
    // a default.
    hero->damage = 37;
    for (const char* fx : {"EffectHitAk", "FxHitGunShort"}) {
      for (int i = 0; i < 3; ++i) {
        GameObject* e = GameObject::Create(fx);
        // The test keeps its own pointers to the pooled effects, because the bullet takes them by
        // name and gives the test nothing back. Three of each are enough for the shots fired in
        // one test.
        pooling->AddToPool(fx, e);
        (std::string(fx) == "FxHitGunShort" ? sparks : impacts).push_back(e);
      }
    }
  }
  // A bullet fired from (0, 5) to the right at 20 units a second.
  BulletAKController* Fire(float lifetime = 2) {
    GameObject* b = GameObject::Create("BulletAK47");
    // The object stays inactive until its lifetime and position are set, so activation already
    // finds both in place; the shot comes last.
    b->SetActive(false);
    auto* c = b->AddComponent<BulletAKController>();
    c->timeDisable = lifetime;
    b->transform().SetPosition({0, 5});
    b->SetActive(true);
    c->Shoot({20, 0, 0}, true);
    return c;
  }
  int ActiveSparks() const {
    int n = 0;
    for (GameObject* e : sparks) n += e->activeSelf() ? 1 : 0;
    return n;
  }
  template <class T>
  T* Target(const char* name, int layer, const char* tag, float x) {
    // The box is centred on the bullet's height and 0.6 wide, so its near face lies at x - 0.3: a
    // target at 3 is reached at 2.7, after about 0.135 seconds.
    GameObject* obj = MakeBox(name, layer, {x, 5}, {0.6f, 2}, true);
    obj->SetTag(tag);
    return obj->AddComponent<T>();
  }
  PlayerController* hero = nullptr;
  std::vector<GameObject*> sparks, impacts;
};

TEST_F(BulletAKTest, AnEnemyOnTheEnemyLayerTakesTheHerosDamageAlongTheShot) {
  auto* enemy = Target<RecordingEnemy>("Enemy", kEnemyLayer, "Untagged", 3);
  BulletAKController* b = Fire();
  StepSeconds(0.3f);
  EXPECT_EQ(enemy->hits, 1);
  EXPECT_FLOAT_EQ(enemy->lastDmg, 37);
  EXPECT_FLOAT_EQ(enemy->lastDir.x, 20);  // the full velocity
  EXPECT_TRUE(enemy->lastFromHero);
  EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(BulletAKTest, TheDamageIsTheHerosAtTheMomentOfImpact) {
  auto* enemy = Target<RecordingEnemy>("Enemy", kEnemyLayer, "Untagged", 4);
  Fire();
  // The near face is at 3.7, about 0.185 seconds away, so the bullet must still be in flight after
  // these two steps for the change of damage to matter.
  Step(2);
  hero->damage = 80;
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(enemy->lastDmg, 80);
}

TEST_F(BulletAKTest, BreakableObstaclesTakeFullDamageHardOnesZero) {
  auto* bin = Target<RecordingObstacle>("Bin", 8, "BinGift", 3);
  auto* rock = Target<RecordingObstacle>("Rock", 8, "Obstacle", 3);
  // Target places everything at y = 5, where the rock would overlap the bin, so it is moved to a
  // lane of its own.
  rock->transform().SetPosition({3, 9});
  // Hands the moved rock to the physics world before the first shot is fired.
  engine::physics::Physics2D::SyncTransforms();
  Fire();
  StepSeconds(0.3f);
  EXPECT_EQ(bin->hits, 1);
  EXPECT_FLOAT_EQ(bin->lastDmg, 37);
  // Built by hand because Fire starts at y = 5 and this shot needs the rock's lane at y = 9. The
  // lifetime is left at the component's default.
  GameObject* b2 = GameObject::Create("BulletAK47");
  b2->SetActive(false);
  auto* c = b2->AddComponent<BulletAKController>();
  b2->transform().SetPosition({0, 9});
  b2->SetActive(true);
  c->Shoot({20, 0, 0}, true);
  StepSeconds(0.3f);
  // A hard obstacle is still told of the hit, with zero damage, and still uses up the bullet.
  EXPECT_EQ(rock->hits, 1);
  EXPECT_FLOAT_EQ(rock->lastDmg, 0);
  EXPECT_FALSE(b2->activeSelf());
}

TEST_F(BulletAKTest, AnyOtherTriggerSpendsTheBulletWithoutDamage) {
  auto* enemy = Target<RecordingEnemy>("Enemy", kEnemyLayer, "Untagged", 5);
  // The pickup spans 2.3 to 2.7 and the enemy begins at 4.7. In half a second an unspent bullet
  // would cover 10 units, so an untouched enemy proves that the pickup used it up.
  MakeBox("Pickup", 0, {2.5f, 5}, {0.4f, 0.4f}, true);
  BulletAKController* b = Fire();
  StepSeconds(0.5f);
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_EQ(enemy->hits, 0);
}

TEST_F(BulletAKTest, TheHeroAndOtherShotsAreNotStruck) {
  hero->transform().SetPosition({2, 4.5f});
  BulletAKController* a = Fire();
  // Both bullets leave the same point at the same speed, so they overlap for the whole flight, and
  // in 0.2 seconds they travel 4 units, past the hero at x = 2.
  BulletAKController* b = Fire();
  StepSeconds(0.2f);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(BulletAKTest, AtTheEndOfItsLifeTheBulletLeavesASparkAndReturnsToItsPool) {
  BulletAKController* b = Fire(0.25f);
  StepSeconds(0.2f);
  EXPECT_TRUE(b->gameObject().activeSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(b->gameObject().activeSelf());
  // Asserted, not just expected: the search below dereferences its result, which would be the end
  // iterator if no spark were active.
  ASSERT_EQ(ActiveSparks(), 1);
  GameObject* spark =
      *std::find_if(sparks.begin(), sparks.end(), [](GameObject* e) { return e->activeSelf(); });
  // 20 units a second for 0.25 seconds puts the end at x = 5; the tolerance of 0.5 allows for
  // 0.025 seconds of stepping.
  EXPECT_NEAR(spark->transform().position().x, 20 * 0.25f, 0.5f);
}

TEST_F(BulletAKTest, AStruckBulletNeverAlsoExpires) {
  Target<RecordingEnemy>("Enemy", kEnemyLayer, "Untagged", 2);
  Fire(0.3f);
  // The strike comes at about 0.085 seconds and the lifetime ends at 0.3, so running to 0.6 would
  // reveal an expiry timer that outlived the hit.
  StepSeconds(0.6f);
  EXPECT_EQ(ActiveSparks(), 0);
  int hitsShown = 0;
  for (GameObject* e : impacts) hitsShown += e->activeSelf() ? 1 : 0;
  EXPECT_EQ(hitsShown, 1);
}

// What a shot flies over or never strikes, found in one walk up the struck collider's hierarchy:
// the owners sit two levels above the collider so the walk has to reach them.
TEST_F(BulletAKTest, IgnoresHitIsTheFriendCheckOrThePassThroughCheck) {
  // Says which component or tag is put on the root, two levels above the tested collider.
  enum class Owner { None, Shot, Enemy, EnemyGone, HeroBody };
  struct Case {
    const char* what;
    int layer;
    const char* tag;
    Owner owner;
    bool ignored;
  };
  constexpr int kDefendedWall = 12;
  // The layer decides for enemies: a part with an enemy above it is struck on the enemy layer and
  // ignored off it. For shots it makes no difference, as the case on the enemy layer shows.
  const Case cases[] = {
      {"plain ground", 0, "Untagged", Owner::None, false},
      {"a living enemy's part", kEnemyLayer, "Untagged", Owner::Enemy, false},
      {"a dying enemy's part", 0, "Untagged", Owner::Enemy, true},
      {"a part whose enemy component is destroyed", 0, "Untagged", Owner::EnemyGone, false},
      {"the defended wall", kDefendedWall, "Untagged", Owner::None, true},
      {"another shot's part", 0, "Untagged", Owner::Shot, true},
      {"a shot's part on the enemy layer", kEnemyLayer, "Untagged", Owner::Shot, true},
      {"the hero", 0, "Player", Owner::None, true},
      {"a part riding the hero's body", 0, "Untagged", Owner::HeroBody, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* leaf = MakeBox("Leaf", c.layer, {30, 30}, {0.5f, 0.5f}, true);
    leaf->SetTag(c.tag);
    leaf->transform().SetParent(&mid->transform(), false);
    switch (c.owner) {
      case Owner::None:
        break;
      case Owner::Shot:
        root->AddComponent<BulletAKController>();
        break;
      case Owner::Enemy:
        root->AddComponent<RecordingEnemy>();
        break;
      case Owner::EnemyGone:
        // The check below runs before the next step, so a component already marked for destruction
        // must not count as an enemy.
        GameObject::Destroy(root->AddComponent<RecordingEnemy>());
        break;
      case Owner::HeroBody:
        // The leaf keeps its own "Untagged" tag, so the hero can be recognised only through the
        // body above it.
        root->SetTag("Player");
        root->AddComponent<engine::physics::Rigidbody2D>();
        break;
    }
    auto* collider = leaf->GetComponent<engine::physics::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(BulletBase::IgnoresHit(*collider), c.ignored);
    // The combined walk must give the same answer as the two separate checks; a rule added to one
    // side alone fails here.
    EXPECT_EQ(BulletBase::IsFriendly(*collider) || BulletBase::PassesThrough(*leaf), c.ignored);
    GameObject::Destroy(root);
    // Lets the destroyed hierarchy go before the next case builds its own.
    Step(1);
  }
}

}  // namespace
}  // namespace game::testing
