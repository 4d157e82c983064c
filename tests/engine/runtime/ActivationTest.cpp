#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "RuntimeFixture.h"

namespace engine::runtime::testing {
namespace {

using Lines = std::vector<std::string>;

// What activeInHierarchy means: the object and every ancestor active.
bool ActiveByWalk(const GameObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
  }
  return true;
}

TEST_F(RuntimeFixture, ActiveInHierarchyFollowsEveryActivationAndReparent) {
  // Seven objects shuffled by a fixed stream of flips and moves (cycles are refused by SetParent).
  std::array<GameObject*, 7> objs{};
  for (std::size_t i = 0; i < objs.size(); ++i) {
    objs[i] = GameObject::Create("o" + std::to_string(i), i > 0 ? objs[(i - 1) / 2] : nullptr);
    objs[i]->AddComponent<Recorder>(&j, "o" + std::to_string(i));
  }
  uint32_t s = 12345;
  auto next = [&](uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  };
  for (int step = 0; step < 400; ++step) {
    GameObject* a = objs[next(7)];
    switch (next(4)) {
      case 0:
      case 1:
        a->SetActive(!a->activeSelf());
        break;
      case 2:
        a->transform().SetParent(&objs[next(7)]->transform(), next(2) == 0);
        break;
      default:
        a->transform().SetParent(nullptr);
        break;
    }
    for (GameObject* o : objs) {
      ASSERT_EQ(o->activeInHierarchy(), ActiveByWalk(*o)) << o->name() << " after step " << step;
      // A component is live exactly while its object is active in the hierarchy.
      ASSERT_EQ(o->components()[0]->isActiveAndEnabled(), ActiveByWalk(*o)) << o->name();
    }
  }
  // A child made under an inactive parent starts inactive; one made under an active one, active.
  objs[0]->transform().SetParent(nullptr);
  objs[0]->SetActive(false);
  EXPECT_FALSE(GameObject::Create("late", objs[0])->activeInHierarchy());
  objs[0]->SetActive(true);
  EXPECT_TRUE(GameObject::Create("later", objs[0])->activeInHierarchy());
}

// Records, in OnEnable, what its object's child reads as, then (once) switches its own object off.
struct Flipper : Component {
  Journal* journal = nullptr;
  GameObject* child = nullptr;
  bool flip = true;
  void OnEnable() override {
    journal->Add(std::string("child active ") + (child->activeInHierarchy() ? "yes" : "no"), "OnEnable");
    if (flip) {
      flip = false;
      gameObject().SetActive(false);
    }
  }
  void OnDisable() override { journal->Add("flipper", "OnDisable"); }
};

TEST_F(RuntimeFixture, CallbacksDuringActivationReadTheNewStateAndMayUndoIt) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>(&j, "c");
  parent->SetActive(false);
  auto* f = parent->AddComponent<Flipper>();
  f->journal = &j;
  f->child = child;
  j.Clear();
  // The child already reads active while its parent's callbacks run; switching the parent off
  // from there leaves the child never enabled.
  parent->SetActive(true);
  EXPECT_EQ(j.lines, (Lines{"child active yes.OnEnable", "flipper.OnDisable"}));
  EXPECT_FALSE(parent->activeInHierarchy());
  EXPECT_FALSE(child->activeInHierarchy());
  j.Clear();
  parent->SetActive(true);
  EXPECT_EQ(j.lines, (Lines{"child active yes.OnEnable", "c.OnEnable"}));
  EXPECT_TRUE(child->activeInHierarchy());
}

// Switches other objects on or off from its Update, at a chosen frame.
struct Switcher : Component {
  std::vector<std::pair<GameObject*, bool>> actions;
  int atFrame = 0;
  int frame = 0;
  void Update() override {
    if (frame++ != atFrame) return;
    for (auto& [obj, on] : actions) obj->SetActive(on);
  }
};

TEST_F(RuntimeFixture, UpdateOrderIsEnableOrderThroughHolesAndCompaction) {
  // Update lists keep the order components went live in; holes left by disabling are closed
  // after the pass, and later removals must still find their own slots.
  std::array<GameObject*, 6> o{};
  for (std::size_t i = 0; i < o.size(); ++i) {
    o[i] = GameObject::Create(std::string(1, static_cast<char>('a' + i)));
    o[i]->AddComponent<Recorder>(&j, o[i]->name());
  }
  GameObject* driver = GameObject::Create("driver");
  auto* sw = driver->AddComponent<Switcher>();
  // Frame 1: a late hole (d), then an earlier one (b), then a re-enable of b that goes last.
  sw->actions = {{o[3], false}, {o[1], false}, {o[1], true}};
  sw->atFrame = 1;
  auto updates = [&] {
    Lines u;
    for (const std::string& l : j.lines) {
      if (l.size() > 7 && l.compare(l.size() - 7, 7, ".Update") == 0) u.push_back(l.substr(0, l.size() - 7));
    }
    j.Clear();
    return u;
  };
  Step();
  EXPECT_EQ(updates(), (Lines{"a", "b", "c", "d", "e", "f"}));
  // The driver runs after f: this frame's updates are done before the switches.
  Step();
  EXPECT_EQ(updates(), (Lines{"a", "b", "c", "d", "e", "f"}));
  Step();
  EXPECT_EQ(updates(), (Lines{"a", "c", "e", "f", "b"}));
  // After compaction each survivor's slot moved; removing them must clear the right ones.
  o[4]->SetActive(false);  // e
  o[1]->SetActive(false);  // b, the last slot
  o[0]->SetActive(false);  // a, the first
  Step();
  EXPECT_EQ(updates(), (Lines{"c", "f"}));
  o[0]->SetActive(true);
  o[4]->SetActive(true);
  o[3]->SetActive(true);
  Step();
  EXPECT_EQ(updates(), (Lines{"c", "f", "a", "e", "d"}));
  // Disabled and enabled again within one frame, before any pass: a hole and a new last slot.
  o[2]->SetActive(false);
  o[2]->SetActive(true);
  GameObject::Destroy(o[5]);  // f still updates in the frame it is destroyed in
  Step();
  EXPECT_EQ(updates(), (Lines{"f", "a", "e", "d", "c"}));
  Step();
  EXPECT_EQ(updates(), (Lines{"a", "e", "d", "c"}));
}

TEST_F(RuntimeFixture, UpdateOrderHoldsWhileFewHolesWaitForCompaction) {
  // Forty objects switched off and on between frames by a fixed stream: holes linger until they
  // are many, slots move when they close, and the order must stay that of going live throughout.
  std::vector<GameObject*> objs;
  Lines model;  // the expected order: each object's name, appended when it goes live
  for (int i = 0; i < 40; ++i) {
    objs.push_back(GameObject::Create("r" + std::to_string(i)));
    objs.back()->AddComponent<Recorder>(&j, objs.back()->name());
    model.push_back(objs.back()->name());
  }
  uint32_t s = 99;
  auto next = [&](uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  };
  for (int frame = 0; frame < 300; ++frame) {
    for (uint32_t k = next(4); k > 0; --k) {
      GameObject* o = objs[next(40)];
      o->SetActive(!o->activeSelf());
      if (o->activeSelf()) {
        model.push_back(o->name());
      } else {
        std::erase(model, o->name());
      }
    }
    j.Clear();
    Step();
    Lines updates;
    for (const std::string& l : j.lines) {
      if (l.size() > 7 && l.compare(l.size() - 7, 7, ".Update") == 0)
        updates.push_back(l.substr(0, l.size() - 7));
    }
    ASSERT_EQ(updates, model) << "frame " << frame;
  }
}

struct FullRecorder : Recorder {
  using Recorder::Recorder;
  void FixedUpdate() override { journal->Add(id, "FixedUpdate"); }
};

TEST_F(RuntimeFixture, ComponentsGoingLiveAfterTheStartsWaitForTheNextFrameWherePassesMoveThem) {
  // Objects switched on between a frame's fixed steps (as contact callbacks do) are live but not
  // started: the frame's later passes skip them while calling the started ones around them, also
  // after enough holes closed to move their slots; the next frame starts them and they are called
  // in the order they went live.
  std::vector<GameObject*> o;
  for (int i = 0; i < 8; ++i) {
    o.push_back(GameObject::Create("s" + std::to_string(i)));
    o.back()->AddComponent<FullRecorder>(&j, o.back()->name());
  }
  GameObject* fresh = GameObject::Create("n0");
  fresh->AddComponent<FullRecorder>(&j, "n0");
  fresh->SetActive(false);  // awake, never enabled, never started
  GameObject* fresh2 = GameObject::Create("n1");
  fresh2->AddComponent<FullRecorder>(&j, "n1");
  fresh2->SetActive(false);
  auto calls = [&](const char* what) {
    Lines out;
    const std::string suffix = std::string(".") + what;
    for (const std::string& l : j.lines) {
      if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(l.substr(0, l.size() - suffix.size()));
    }
    j.Clear();
    return out;
  };
  Step();
  j.Clear();
  Runtime& rt = Runtime::Instance();
  Time::BeginFrame(1.0f / 60.0f);
  rt.RunStarts();
  rt.RunFixedUpdate();
  EXPECT_EQ(calls("FixedUpdate"), (Lines{"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7"}));
  // Holes from s1, s2 and s3 (more than an eighth: the pass's compaction moves every later slot),
  // then a never-started object, a started one back on, and a never-started one that goes off
  // and on again, so it holds a new slot.
  for (GameObject* g : {o[1], o[2], o[3]}) g->SetActive(false);
  fresh->SetActive(true);
  o[2]->SetActive(true);
  fresh2->SetActive(true);
  fresh2->SetActive(false);
  fresh2->SetActive(true);
  j.Clear();
  const Lines started{"s0", "s4", "s5", "s6", "s7", "s2"};
  rt.RunFixedUpdate();
  EXPECT_EQ(calls("FixedUpdate"), started);
  rt.RunFixedUpdate();  // after the slots moved
  EXPECT_EQ(calls("FixedUpdate"), started);
  rt.RunUpdate();
  EXPECT_EQ(calls("Update"), started);
  rt.RunCoroutines();
  rt.RunLateUpdate();
  EXPECT_EQ(calls("LateUpdate"), started);
  rt.RunEndOfFrame();
  rt.FlushDestroyed();
  Step();
  const Lines all{"s0", "s4", "s5", "s6", "s7", "n0", "s2", "n1"};
  const Lines lines = j.lines;
  EXPECT_EQ(calls("Start"), (Lines{"n0", "n1"}));
  j.lines = lines;
  EXPECT_EQ(calls("FixedUpdate"), all);
  j.lines = lines;
  EXPECT_EQ(calls("Update"), all);
  j.lines = lines;
  EXPECT_EQ(calls("LateUpdate"), all);
  // Started ones switched off and on keep being called, at the end.
  fresh->SetActive(false);
  fresh->SetActive(true);
  Step();
  EXPECT_EQ(calls("Update"), (Lines{"s0", "s4", "s5", "s6", "s7", "s2", "n1", "n0"}));
}

}  // namespace
}  // namespace engine::runtime::testing
