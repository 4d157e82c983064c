/*
 * Checks held scene loads, event handlers that change the subscriptions during dispatch, and
 * seeded random numbers. Scene loading advances through the fixture's Step, which updates the
 * SceneManager before the other phases; the event and random tests use no fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RuntimeFixture.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Random.h"

namespace engine::runtime::testing {
namespace {

TEST_F(RuntimeFixture, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
  SceneManager::RegisterScene("Level", [] { GameObject::Create("levelObject"); });
  GameObject* keep = GameObject::Create("keep");
  GameObject::DontDestroyOnLoad(keep);
  GameObject* gone = GameObject::Create("gone");
  (void)gone;
  SceneManager::SetLoadFrames(3);
  auto op = SceneManager::LoadSceneAsync("Level");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  // Ten frames exceed the 3 set above, so what holds progress at 0.9 is the withheld activation,
  // and the old scene's objects remain.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(GameObject::Find("gone"), nullptr);
  std::string loadedName;
  SceneManager::sceneLoaded().Subscribe([&](Scene& s) { loadedName = s.name(); });
  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(loadedName, "Level");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  // Activation removes the old scene's objects, except those marked with DontDestroyOnLoad.
  EXPECT_EQ(GameObject::Find("gone"), nullptr);
  EXPECT_EQ(GameObject::Find("keep"), keep);
  ASSERT_NE(GameObject::Find("levelObject"), nullptr);
  EXPECT_EQ(GameObject::Find("levelObject")->scene(), &SceneManager::GetActiveScene());
}

TEST_F(RuntimeFixture, UnknownSceneIsRefused) {
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
}

TEST(EventTest, SubscribeAndUnsubscribeDuringDispatchAreSafe) {
  Event<int> e;
  std::vector<std::string> calls;
  Event<int>::Token second = 0;
  e.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    // Read by reference, so it sees the token assigned after this handler was subscribed. The
    // second handler is removed before its turn, and the one added here waits for the next Invoke.
    e.Unsubscribe(second);
    e.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = e.Subscribe([&](int) { calls.push_back("second"); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  e.Invoke(2);
  EXPECT_EQ(calls[0], "first 2");
  EXPECT_EQ(calls[1], "late 2");
}

TEST(RandomTest, SeededSequenceRepeatsAndRangesHoldTheirBounds) {
  Random::InitState(42);
  std::vector<uint32_t> a;
  for (int i = 0; i < 8; ++i) a.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::NextUInt(), a[static_cast<std::size_t>(i)]);
  bool sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    // Shows that 2 is reachable although the integer upper bound 3 is exclusive; the float range
    // may include its maximum.
    sawMaxMinusOne |= v == 2;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    ASSERT_LE(Random::insideUnitCircle().SqrLength(), 1.0f);
  }
  EXPECT_TRUE(sawMaxMinusOne);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed integer range yields its first argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
}  // namespace engine::runtime::testing
