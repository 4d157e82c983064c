/*
 * Gives physics tests a freshly reset engine, helpers to build a scene and a written record of the
 * contact messages objects receive. A test makes objects, attaches a listening component that
 * writes to a journal, runs frames and compares the journal's lines. The engine state sits behind
 * singletons and statics, so it is reset both before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"

namespace engine::physics::testing {

using runtime::GameObject;
using runtime::Vec2;

// Every trigger and collision message one object receives, as "<kind>:<other object's name>".
struct Messages {
  std::vector<std::string> lines;
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
  // The messages in order with consecutive repeats of a stay collapsed into one.
  std::vector<std::string> Collapsed() const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      // Only stays collapse: enter:a, stay:a, stay:a, exit:a becomes three lines, while a doubled
      // enter or exit remains visible. Stays from two objects that alternate are not merged, since
      // only the previous line is compared.
      if (!out.empty() && out.back() == l && l.rfind("stay:", 0) == 0) continue;
      out.push_back(l);
    }
    return out;
  }
};

class Probe : public runtime::Component {
 public:
  explicit Probe(Messages* m) : messages(m) {}
  // Borrowed, not owned: it must outlive the probe, which writes to it on each message.
  Messages* messages;
  std::function<void(Collider2D&)> onEnter;  // runs after recording

  void OnTriggerEnter2D(Collider2D& other) override {
    Record("enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay2D(Collider2D& other) override { Record("stay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Record("exit", other); }
  void OnCollisionEnter2D(Collision2D& c) override {
    // Collisions get their own kinds, so a test can tell them from trigger messages.
    Record("hit", *c.collider);
    lastCollision = c;
  }
  void OnCollisionExit2D(Collision2D& c) override { Record("unhit", *c.collider); }

  Collision2D lastCollision;

 private:
  void Record(const char* kind, Collider2D& other) {
    messages->lines.push_back(std::string(kind) + ":" + other.gameObject().name());
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  // Runs before the fixture's members are destroyed, so exits sent during the reset still find
  // their journals.
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    runtime::Runtime::Instance().Reset();
    runtime::SceneManager::Reset();
    runtime::Time::Reset();
    Physics2D::Reset();
  }

  // One frame with one fixed step, in the application loop's order.
  static void Frame(float dt = 1.0f / 60.0f) {
    runtime::Time::BeginFrame(dt);
    runtime::Runtime& rt = runtime::Runtime::Instance();
    rt.RunStarts();
    rt.RunFixedUpdate();
    PhysicsWorld::Instance().Step(dt);
    rt.RunUpdate();
    rt.RunCoroutines();
    rt.RunLateUpdate();
    rt.RunEndOfFrame();
    // Comes last, so an object destroyed in a contact callback lasts until the end of the frame,
    // and its partner's exit is recorded within the same Frame call.
    rt.FlushDestroyed();
  }
  static void Frames(int n) {
    // Each pass uses the default step of 1/60 s, so Frames(60) simulates one second.
    for (int i = 0; i < n; ++i) Frame();
  }

  static GameObject* Make(const std::string& name, Vec2 position, GameObject* parent = nullptr) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().SetPosition(position);
    return obj;
  }
  static BoxCollider2D* AddBox(GameObject* obj, Vec2 size, bool trigger = false) {
    auto* box = obj->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }
  static Rigidbody2D* AddBody(GameObject* obj, RigidbodyType2D type, float gravityScale = 1) {
    auto* rb = obj->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetGravityScale(gravityScale);
    return rb;
  }
  Probe* Listen(GameObject* obj, Messages& m) { return obj->AddComponent<Probe>(&m); }
  // Journals outlive every object: tearing the scene down still delivers exits into them.
  Messages& Journal() { return journals_.emplace_back(); }

 private:
  // A deque, because adding at its end leaves references to earlier elements valid; a vector could
  // move the journals that tests and probes already refer to.
  std::deque<Messages> journals_;
};

}  // namespace engine::physics::testing
