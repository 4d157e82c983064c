/*
 * Runs an ObjectPooling component frame by frame and checks how its named rings of objects are
 * handed out, recycled and grown. SetUp writes a one-line prefab and points Resources at its
 * folder; a test then calls MakeManager, which configures the pools and steps until they are
 * ready, before it touches `pooling`. Most tests work on a ring of three bullets, comparing object
 * pointers to follow its order. Those that check for growth step some frames before reading the
 * size.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/io/Resources.h"
#include "game/core/ObjectPooling.h"
#include "support/GameFixture.h"

namespace game::testing {
namespace {

using engine::runtime::GameObject;

// The resource roots and cache are static, shared by the whole process, so the fixture saves the
// old roots and puts them back for the tests that follow.
class ObjectPoolingTest : public GameFixture {
 protected:
  std::filesystem::path assetsDir;
  std::filesystem::path oldData, oldAssets;
  // Not owned: the component belongs to its GameObject. Null until MakeManager runs, and replaced
  // when a test calls it again.
  ObjectPooling* pooling = nullptr;

  void SetUp() override {
    // Has to come first, since the folder below is built from the base fixture's `dataDir`.
    GameFixture::SetUp();
    oldData = engine::io::Resources::DataDir();
    oldAssets = engine::io::Resources::AssetsDir();
    assetsDir = dataDir / "assets";
    std::filesystem::create_directories(assetsDir / "prefabs");
    // The temporary stream closes at the end of the statement, so the prefab is fully written
    // before anything loads it.
    std::ofstream(assetsDir / "prefabs" / "TestBullet.json") << R"({"name": "TestBullet"})";
    engine::io::Resources::SetRoots(oldData, assetsDir);
    engine::io::Resources::ClearCache();
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::io::Resources::SetRoots(oldData, oldAssets);
    engine::io::Resources::ClearCache();
  }

  // A manager whose only pool is BulletAK47 (3 copies of TestBullet) plus an ImpactGun1 pool with
  // no template.
  void MakeManager(bool shouldExpand = true) {
    pooling = GameObject::Create("ObjectPooling")->AddComponent<ObjectPooling>();
    PoolConfig config;
    // One entry per effect, in enum order, so that ToInt(effect) is also its index in `items`. The
    // two assignments below and the test that erases an entry depend on this.
    for (int i = 0; i < static_cast<int>(EnumCount<EffectEnum>()); ++i) {
      config.items.push_back({static_cast<EffectEnum>(i), 0, "", false});
    }
    config.items[ToInt(EffectEnum::BulletAK47)] = {EffectEnum::BulletAK47, 3, "TestBullet", shouldExpand};
    config.items[ToInt(EffectEnum::ImpactGun1)] = {EffectEnum::ImpactGun1, 2, "", true};
    config.listEffectForAll = {EffectEnum::BulletAK47, EffectEnum::ImpactGun1};
    pooling->SetPoolConfig(config);
    // Pools are made over later frames, not at once, so this steps up to five times and stops as
    // soon as they are ready.
    for (int i = 0; i < 5 && !pooling->poolsReady(); ++i) Step();
    ASSERT_TRUE(pooling->poolsReady());
  }
};

TEST_F(ObjectPoolingTest, AlwaysNeededPoolsAreCreatedInactiveTheFrameAfterWaking) {
  MakeManager();
  EXPECT_EQ(pooling->PoolSize("BulletAK47"), 3u);
  const PoolQueue* q = pooling->FindPool("BulletAK47");
  for (std::size_t i = 0; i < q->size(); ++i) {
    EXPECT_FALSE(q->At(i)->activeSelf());
    EXPECT_EQ(q->At(i)->transform().parent(), pooling->parrentPooling[0]);
  }
}

TEST_F(ObjectPoolingTest, ObjectsAreReusedOldestFirstAndABusyPoolGrows) {
  MakeManager();
  GameObject* a = pooling->GetPooledObject("BulletAK47");
  // Taking an object does not switch it on. The caller does that, and an active object is what
  // counts as busy when its turn comes round again.
  a->SetActive(true);
  GameObject* b = pooling->GetPooledObject("BulletAK47");
  b->SetActive(true);
  GameObject* c = pooling->GetPooledObject("BulletAK47");
  c->SetActive(true);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  // The fourth request recycles the oldest, cuts its use short and grows the pool by one.
  GameObject* d = pooling->GetPooledObject("BulletAK47");
  EXPECT_EQ(d, a);
  EXPECT_FALSE(a->activeSelf());
  // Growth comes after the request, so frames must pass before the size goes from 3 to 4.
  Step(2);
  EXPECT_EQ(pooling->PoolSize("BulletAK47"), 4u);
  const PoolQueue* q = pooling->FindPool("BulletAK47");
  EXPECT_FALSE(q->At(q->size() - 1)->activeSelf()) << "the new object waits unused";
}

// Objects used for a fixed time at a steady rate: the pool grows to what is in use at once and
// then stays that size.
TEST_F(ObjectPoolingTest, ASteadyLoadStopsGrowingTheBusyPool) {
  MakeManager();
  constexpr int kInUse = 5;
  std::vector<GameObject*> live;
  for (int frame = 0; frame < 60; ++frame) {
    // From the sixth frame on, the oldest object is switched off before a new one is taken, so no
    // more than five are in use. While the pool is still too small `live` can hold one object
    // twice: the fourth request gets the first object back.
    if (live.size() == kInUse) {
      live.front()->SetActive(false);
      live.erase(live.begin());
    }
    GameObject* obj = pooling->GetPooledObject("BulletAK47");
    ASSERT_NE(obj, nullptr);
    obj->SetActive(true);
    live.push_back(obj);
    Step(1);
  }
  std::size_t settled = pooling->PoolSize("BulletAK47");
  // Five in use and one to spare: with a free object at the front of the ring, a request has no
  // reason to grow it.
  EXPECT_LE(settled, static_cast<std::size_t>(kInUse + 1));
  for (int frame = 0; frame < 60; ++frame) {
    live.front()->SetActive(false);
    live.erase(live.begin());
    GameObject* obj = pooling->GetPooledObject("BulletAK47");
    obj->SetActive(true);
    live.push_back(obj);
    Step(1);
  }
  // Another 60 frames of the same load must leave the size alone; a pool that still grew now would
  // never stop.
  EXPECT_EQ(pooling->PoolSize("BulletAK47"), settled);
}

TEST_F(ObjectPoolingTest, FreeObjectsAreReusedWithoutGrowth) {
  MakeManager();
  GameObject* first = pooling->GetPooledObject("BulletAK47");
  // None of the three is switched on, so they all still count as free, and the fourth request
  // comes round to the first without growth.
  for (int i = 0; i < 2; ++i) pooling->GetPooledObject("BulletAK47");
  EXPECT_EQ(pooling->GetPooledObject("BulletAK47"), first);
  Step(2);
  EXPECT_EQ(pooling->PoolSize("BulletAK47"), 3u);
}

TEST_F(ObjectPoolingTest, APoolThatMayNotExpandStillRecycles) {
  MakeManager(false);
  GameObject* a = pooling->GetPooledObject("BulletAK47");
  a->SetActive(true);
  pooling->GetPooledObject("BulletAK47")->SetActive(true);
  pooling->GetPooledObject("BulletAK47")->SetActive(true);
  // All three are busy, so the oldest is handed out again as in a growing pool; the difference
  // shows in the size, which stays 3.
  EXPECT_EQ(pooling->GetPooledObject("BulletAK47"), a);
  Step(2);
  EXPECT_EQ(pooling->PoolSize("BulletAK47"), 3u);
}

TEST_F(ObjectPoolingTest, MissingPoolsAndTemplatesYieldNone) {
  MakeManager();
  EXPECT_EQ(pooling->GetPooledObject("ImpactGun1"), nullptr);  // configured, no template
  EXPECT_EQ(pooling->GetPooledObject("Orange"), nullptr);      // no such kind
  // MakeManager gives Drone an entry with no copies and no template, so asking by enum value finds
  // nothing either.
  EXPECT_EQ(pooling->GetPooledObject(EffectEnum::Drone), nullptr);
}

// A name that remembers its pool takes from the same ring as the name itself, and a pool made
// after it first asked is found when asked again.
TEST_F(ObjectPoolingTest, ARememberedPoolNameTakesFromTheSameRing) {
  MakeManager();
  PoolName bullets{"BulletAK47"};
  const PoolQueue* q = pooling->FindPool("BulletAK47");
  ASSERT_NE(q, nullptr);
  std::vector<GameObject*> expected;
  // Two rounds are written down before anything is taken, because taking an object moves it to the
  // back and changes what At(i) returns.
  for (std::size_t i = 0; i < 2 * q->size(); ++i) expected.push_back(q->At(i % q->size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    // Even turns use the remembered name and odd turns the plain string. With three objects, the
    // first is taken by the one at turn 0 and by the other at turn 3, so both must advance the
    // same ring.
    EXPECT_EQ(i % 2 ? pooling->GetPooledObject("BulletAK47") : pooling->GetPooledObject(bullets),
              expected[i]);
  }
  PoolName later{"LaterPool"};
  // A failed lookup must not be remembered as final, or the request after AddToPool would still
  // give null.
  EXPECT_EQ(pooling->GetPooledObject(later), nullptr);
  GameObject* made = GameObject::Create("Made");
  pooling->AddToPool("LaterPool", made);
  EXPECT_EQ(pooling->GetPooledObject(later), made);
}

// The pools a name found belong to the manager that found them: the next manager's (a new run's
// boot, a test's) are looked up again.
TEST_F(ObjectPoolingTest, ARememberedPoolNameFollowsTheManagerItIsAskedOf) {
  MakeManager();
  PoolName bullets{"BulletAK47"};
  GameObject* first = pooling->GetPooledObject(bullets);
  ASSERT_NE(first, nullptr);
  GameObject::Destroy(&pooling->gameObject());
  // The step lets the destruction take effect, so that THIS is empty before the next manager wakes
  // and does not give way to the old one.
  Step();
  ASSERT_EQ(ObjectPooling::THIS, nullptr);
  MakeManager();
  const PoolQueue* q = pooling->FindPool("BulletAK47");
  ASSERT_NE(q, nullptr);
  // Noted before the request, which moves it to the back. Finding it there afterwards shows that
  // the new manager's ring was the one that turned.
  GameObject* front = q->Front();
  EXPECT_EQ(pooling->GetPooledObject(bullets), front);
  EXPECT_EQ(q->At(q->size() - 1), front);
}

TEST_F(ObjectPoolingTest, NumberOfAKindComesFromItsConfigurationOrFive) {
  MakeManager();
  EXPECT_EQ(pooling->GetNumberEffect(EffectEnum::BulletAK47), 3);
  // Without an entry the count falls back to five. Erasing shifts later entries down by one, so
  // ToInt no longer finds them from here on.
  pooling->items.erase(pooling->items.begin() + ToInt(EffectEnum::Drone));
  EXPECT_EQ(pooling->GetNumberEffect(EffectEnum::Drone), 5);
}

TEST_F(ObjectPoolingTest, DeactiveChildReturnsEverythingAndKeepsQueueOrder) {
  MakeManager();
  GameObject* a = pooling->GetPooledObject("BulletAK47");
  a->SetActive(true);
  GameObject* b = pooling->GetPooledObject("BulletAK47");
  b->SetActive(true);
  pooling->DeactiveChild();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pooling->PoolSize("BulletAK47"), 3u);
  // After two requests the ring runs c, a, b. Switching objects off does not reorder it, so the
  // next one out is the third, not yet used.
  GameObject* next = pooling->GetPooledObject("BulletAK47");
  EXPECT_NE(next, a);
  EXPECT_NE(next, b);
}

TEST_F(ObjectPoolingTest, ASecondManagerDestroysItselfAndTheFirstStays) {
  MakeManager();
  GameObject* second = GameObject::Create("ObjectPooling2");
  second->AddComponent<ObjectPooling>();
  // The newcomer is gone after this step, so `second` must not be used again; the test looks for
  // it by its own distinct name instead.
  Step();
  EXPECT_EQ(ObjectPooling::THIS, pooling);
  EXPECT_EQ(GameObject::Find("ObjectPooling2"), nullptr);
}

}  // namespace
}  // namespace game::testing
