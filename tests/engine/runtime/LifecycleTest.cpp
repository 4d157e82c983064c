/*
 * Pins down when the runtime calls component callbacks and which component a lookup returns.
 * Recorder components write their callbacks into the fixture's journal, so one list comparison
 * checks both which calls came and their order; clearing the journal between phases limits a list
 * to what happened since. Whole frames are driven by Step, whose last act is to flush destroyed
 * objects. The lookup tests instead compare returned pointers with those AddComponent handed out.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "RuntimeFixture.h"

namespace engine::runtime::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(RuntimeFixture, LifecycleRunsInOrderAcrossFrames) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>(&j, "a");
  // Awake and OnEnable run inside AddComponent when the object is active, before any frame; Start
  // waits for the next Step.
  EXPECT_EQ(j.lines, (Lines{"a.Awake", "a.OnEnable"}));
  j.Clear();
  Step();
  EXPECT_EQ(j.lines, (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
  j.Clear();
  Step();
  EXPECT_EQ(j.lines, (Lines{"a.Update", "a.LateUpdate"}));
  j.Clear();
  GameObject::Destroy(go);
  // Destroy only marks the object. It stays allocated until the flush that ends Step, so go may
  // still be read here but not after the Step below.
  EXPECT_TRUE(go->IsDestroyed());
  Step();
  // Destruction waits for the end of the frame, so this frame still updates.
  EXPECT_EQ(j.lines, (Lines{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(RuntimeFixture, InactiveObjectDefersAwakeUntilFirstActivation) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>(&j, "c");
  EXPECT_TRUE(j.lines.empty());
  // The child's own flag was never switched off; it is inactive through its parent alone, and that
  // is enough to hold back Awake.
  EXPECT_FALSE(child->activeInHierarchy());
  Step();
  EXPECT_TRUE(j.lines.empty());
  parent->SetActive(true);
  EXPECT_EQ(j.lines, (Lines{"c.Awake", "c.OnEnable"}));
  j.Clear();
  parent->SetActive(false);
  EXPECT_EQ(j.lines, (Lines{"c.OnDisable"}));
  j.Clear();
  // Re-activation enables again but never awakes or starts twice.
  parent->SetActive(true);
  // The first Step gives Start, Update and LateUpdate, the off and on pair adds OnDisable and
  // OnEnable, and the second Step gives only Update and LateUpdate because Start is already spent.
  Step();
  parent->SetActive(false);
  parent->SetActive(true);
  Step();
  EXPECT_EQ(j.lines, (Lines{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnEnable",
                            "c.Update", "c.LateUpdate"}));
}

TEST_F(RuntimeFixture, ChildInactiveSelfStaysInactiveWhenParentActivates) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>(&j, "c");
  // Switched off by its own flag, the child must not be woken by the parent's later activation:
  // being active needs both its own flag and an active parent.
  child->SetActive(false);
  parent->SetActive(false);
  j.Clear();
  parent->SetActive(true);
  EXPECT_TRUE(j.lines.empty());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(RuntimeFixture, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(&j, "a");
  // Awake has already run in AddComponent, but Start has not. It stays pending while the component
  // is disabled and comes in the first frame after enabling, with no second Awake.
  r->SetEnabled(false);
  j.Clear();
  Step();
  EXPECT_TRUE(j.lines.empty());
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(j.lines, (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// A second instance of a singleton destroys its own object during Awake.
struct Singleton : Component {
  static inline Singleton* THIS = nullptr;
  static inline int updates = 0;
  void Awake() override {
    if (THIS && THIS != this) {
      // Awake runs inside AddComponent, so the object is marked for destruction while that call is
      // still in progress. Returning here leaves THIS pointing at the first instance.
      GameObject::Destroy(&gameObject());
      return;
    }
    THIS = this;
  }
  void Update() override { ++updates; }
  void OnDestroy() override {
    // Only the registered instance clears the pointer; without the check, the teardown of the
    // second one would wipe out the first one's registration.
    if (THIS == this) THIS = nullptr;
  }
};

TEST_F(RuntimeFixture, DestroyingOwnObjectDuringAwakeIsSafe) {
  // Static members outlive a test and the fixture does not reset them, so they are set by hand.
  Singleton::THIS = nullptr;
  Singleton::updates = 0;
  GameObject* first = GameObject::Create("first");
  first->AddComponent<Singleton>();
  GameObject* second = GameObject::Create("second");
  second->AddComponent<Singleton>();
  Step();
  Step();
  EXPECT_EQ(Singleton::THIS, first->GetComponent<Singleton>());
  EXPECT_EQ(GameObject::Find("second"), nullptr);
  // Two frames with one updating instance give 2; an Update of the second object before the first
  // frame's flush would make it 3.
  EXPECT_EQ(Singleton::updates, 2);  // only the first one ran
}

struct Spawner : Component {
  Journal* j = nullptr;
  void Update() override {
    if (!spawned) {
      // Set before creating, so that later frames add no further object.
      spawned = true;
      GameObject::Create("spawned")->AddComponent<Recorder>(j, "s");
    }
  }
  bool spawned = false;
};

TEST_F(RuntimeFixture, ComponentCreatedDuringUpdateStartsNextFrame) {
  GameObject::Create("spawner")->AddComponent<Spawner>()->j = &j;
  Step();
  // The new object wakes at once inside RunUpdate, but this frame's RunStarts has passed. Not even
  // LateUpdate, whose pass is still to come, may reach a component that has not started.
  EXPECT_EQ(j.lines, (Lines{"s.Awake", "s.OnEnable"}));
  j.Clear();
  Step();
  EXPECT_EQ(j.lines, (Lines{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(RuntimeFixture, DestroyingParentDestroysChildrenFirstAtEndOfFrame) {
  GameObject* p = GameObject::Create("p");
  p->AddComponent<Recorder>(&j, "p");
  GameObject* c = GameObject::Create("c", p);
  c->AddComponent<Recorder>(&j, "c");
  Step();
  j.Clear();
  GameObject::Destroy(p);
  // The mark reaches the children at once, not only when the batch is flushed.
  EXPECT_TRUE(c->IsDestroyed());
  Step();
  // Every OnDisable of the batch runs before any OnDestroy, children first in each pass.
  EXPECT_EQ(j.lines, (Lines{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "c.OnDisable",
                            "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
  EXPECT_EQ(Runtime::Instance().objectCount(), 0u);
}

TEST_F(RuntimeFixture, DestroyComponentKeepsObject) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(&j, "a");
  Step();
  GameObject::Destroy(r);
  // Lookups skip the component from the Destroy call on, before the flush at the end of the frame.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  Step();
  EXPECT_TRUE(go->components().empty());
  EXPECT_EQ(GameObject::Find("a"), go);
}

// Reaches another object from its own teardown, as a component of an unloading scene may.
struct Neighbour : Component {
  Neighbour* other = nullptr;
  bool destroyed = false;
  // Points at a local of the test, because the component itself is gone when the result is
  // checked. It must be set before teardown, as OnDisable writes through it unconditionally.
  bool* sawOtherAlive = nullptr;
  void OnDisable() override { *sawOtherAlive = other && !other->destroyed; }
  void OnDestroy() override { destroyed = true; }
};

TEST_F(RuntimeFixture, ObjectsDestroyedTogetherStillExistForEachOthersTeardown) {
  // Both ways of tearing down, the end-of-frame flush and a full Reset, must keep the same order.
  // If each object ran OnDisable and OnDestroy as a pair, the second would find the first already
  // destroyed and report false.
  for (bool reset : {false, true}) {
    bool aSaw = false, bSaw = false;
    auto* a = GameObject::Create("a")->AddComponent<Neighbour>();
    auto* b = GameObject::Create("b")->AddComponent<Neighbour>();
    a->other = b;
    a->sawOtherAlive = &aSaw;
    b->other = a;
    b->sawOtherAlive = &bSaw;
    Step();
    if (reset) {
      Runtime::Instance().Reset();
    } else {
      GameObject::Destroy(&a->gameObject());
      GameObject::Destroy(&b->gameObject());
      Step();
    }
    EXPECT_TRUE(aSaw) << (reset ? "reset" : "destroy");
    EXPECT_TRUE(bSaw) << (reset ? "reset" : "destroy");
    EXPECT_EQ(Runtime::Instance().objectCount(), 0u);
  }
}

struct Marker : Component {};
struct OtherMarker : Component {};

TEST_F(RuntimeFixture, FindsComponentsOnSelfChildrenParentsAndScene) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  auto* m = mid->AddComponent<Marker>();
  auto* o = root->AddComponent<OtherMarker>();
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
  EXPECT_EQ(leaf->GetComponentInParent<OtherMarker>(), o);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
  // GetComponent looks at the object itself, so the Marker on mid is not found from root.
  EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
  EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<Marker>(true), m);
  EXPECT_EQ(GameObject::Find("mid"), nullptr);
  EXPECT_EQ(GameObject::Find("root"), root);
  // A path lookup through transforms still passes the inactive mid, unlike the lookup by name
  // above.
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

// Lookups by base class, by a second base (the pointer must be adjusted) and by final class,
// asked over and over of many component types so remembered answers must stay per type.
struct Listener {
  virtual ~Listener() = default;
  int heard = 0;
};
struct Shape : Component {};
struct Round : Shape {};
struct Square final : Shape, Listener {};
template <int N>
struct Filler : Component {};

TEST_F(RuntimeFixture, ComponentLookupsByBaseSecondBaseAndFinalClassAreExactEveryTime) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  auto* round = a->AddComponent<Round>();
  auto* square = b->AddComponent<Square>();
  c->AddComponent<Marker>();
  // Enough other types to crowd any small per-type memory.
  GameObject* crowd = GameObject::Create("crowd");
  crowd->AddComponent<Filler<0>>();
  crowd->AddComponent<Filler<1>>();
  crowd->AddComponent<Filler<2>>();
  crowd->AddComponent<Filler<3>>();
  crowd->AddComponent<Filler<4>>();
  crowd->AddComponent<Filler<5>>();
  crowd->AddComponent<Filler<6>>();
  crowd->AddComponent<Filler<7>>();
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(a->GetComponent<Shape>(), round);
    EXPECT_EQ(b->GetComponent<Shape>(), square);
    EXPECT_EQ(c->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(crowd->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(a->GetComponent<Listener>(), nullptr);
    Listener* heard = b->GetComponent<Listener>();
    // The cast gives the address of the Listener part inside Square. A lookup that returned the
    // Component address unconverted would fail here, before the increment below could write to the
    // wrong place.
    ASSERT_EQ(heard, static_cast<Listener*>(square));
    ++heard->heard;
    EXPECT_EQ(a->GetComponent<Square>(), nullptr);
    EXPECT_EQ(b->GetComponent<Square>(), square);
    EXPECT_EQ(crowd->GetComponent<Filler<5>>(), crowd->GetComponent<Filler<5>>());
    EXPECT_NE(crowd->GetComponent<Filler<5>>(), nullptr);
    EXPECT_EQ(a->GetComponent<Round>(), round);
    EXPECT_EQ(b->GetComponent<Round>(), nullptr);
  }
  // One increment in each of three passes; 3 shows that the writes reached this object's own
  // field.
  EXPECT_EQ(square->heard, 3);
  std::vector<Shape*> shapes;
  // GetComponents appends without clearing: square comes from b, then round from a.
  b->GetComponents<Shape>(shapes);
  a->GetComponents<Shape>(shapes);
  EXPECT_EQ(shapes, (std::vector<Shape*>{square, round}));
}

// Many more component types than lookups keep answers for, some of them shapes, some listeners
// through a second base: every answer must match the cast, however the types' addresses hash.
template <int N>
struct Tag {};
// N decides the bases: 0 is only a Shape, 5 only a Listener, 9 both and 2 neither, and the pattern
// repeats every 12. Tag<N> merely fills the second base where there is no Listener.
template <int N>
struct Kind : std::conditional_t<N % 3 == 0, Shape, Component>,
              std::conditional_t<N % 4 == 1, Listener, Tag<N>> {};

// Parallel lists: index i belongs to Kind<i>, with null where that kind lacks the base.
struct Expected {
  std::vector<GameObject*> objs;
  std::vector<Shape*> shapes;
  std::vector<Listener*> listeners;
};

template <int... N>
void AddKinds(std::integer_sequence<int, N...>, Expected& e) {
  // K arrives as a type, so it is a compile-time constant that can name Kind<K>. The fold below
  // calls this from left to right, which keeps list index and N equal.
  auto one = [&e]<int K>(std::integral_constant<int, K>) {
    GameObject* obj = GameObject::Create("k" + std::to_string(K));
    auto* k = obj->AddComponent<Kind<K>>();
    e.objs.push_back(obj);
    // The branch must be chosen at compile time, since converting k to Shape* does not compile for
    // kinds without that base. The null keeps the lists aligned.
    if constexpr (std::is_base_of_v<Shape, Kind<K>>) {
      e.shapes.push_back(k);
    } else {
      e.shapes.push_back(nullptr);
    }
    if constexpr (std::is_base_of_v<Listener, Kind<K>>) {
      e.listeners.push_back(k);
    } else {
      e.listeners.push_back(nullptr);
    }
  };
  (one(std::integral_constant<int, N>{}), ...);
}

TEST_F(RuntimeFixture, ComponentLookupsStayExactOverMoreTypesThanAreRemembered) {
  Expected e;
  // Of the kinds 0 to 149, 50 are shapes, 38 are listeners and 12 are both (9, 21, up to 141).
  AddKinds(std::make_integer_sequence<int, 150>{}, e);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 0; i < e.objs.size(); ++i) {
      ASSERT_EQ(e.objs[i]->GetComponent<Shape>(), e.shapes[i]) << "type " << i << " pass " << pass;
      ASSERT_EQ(e.objs[i]->GetComponent<Listener>(), e.listeners[i]) << "type " << i << " pass " << pass;
      ASSERT_EQ(e.objs[i]->GetComponent<Round>(), nullptr) << "type " << i;
    }
  }
  // Types met first after the memory filled up are still answered right.
  auto* lateRound = e.objs[0]->AddComponent<Round>();
  EXPECT_EQ(e.objs[0]->GetComponent<Round>(), lateRound);
  // Kind<0> is itself a Shape and was added first, so it still wins over the later Round.
  EXPECT_EQ(e.objs[0]->GetComponent<Shape>(), e.shapes[0]);
}

}  // namespace
}  // namespace engine::runtime::testing
