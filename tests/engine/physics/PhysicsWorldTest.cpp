#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
namespace {

// The world on its own, with shapes whose owners are plain names.
struct Recorder final : PhysicsWorld::Listener {
  std::vector<std::string> lines;
  bool refuseEnters = false;
  void BeforeStep(float) override {}
  void AfterStep() override {}
  bool Deliver(const ContactEvent& e) override {
    if (refuseEnters && e.type == ContactEventType::TriggerEnter) return false;
    const char* kind = e.type == ContactEventType::TriggerEnter  ? "enter"
                       : e.type == ContactEventType::TriggerStay ? "stay"
                       : e.type == ContactEventType::TriggerExit ? "exit"
                                                                 : "other";
    std::string sides =
        (e.sides & ContactEvent::kSideA ? "A" : "") + std::string(e.sides & ContactEvent::kSideB ? "B" : "");
    lines.push_back(std::string(kind) + " " + static_cast<const char*>(e.a->owner()) + "-" +
                    static_cast<const char*>(e.b->owner()) + " " + sides);
    return true;
  }
};

class PhysicsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetListener(&recorder);
    b2BodyDef def;
    def.type = b2_kinematicBody;
    hitBody = world.CreateBody(def);
    def.type = b2_staticBody;
    def.position.Set(0.2f, 0);
    groundBody = world.CreateBody(def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    const b2Shape* shapes[] = {&box};
    hit.SetTrigger(true);
    hit.Attach(world, *hitBody, shapes);
    ground.Attach(world, *groundBody, shapes);
  }

  PhysicsWorld world;  // declared first: shapes must go before their world
  Recorder recorder;
  PhysicsShape hit{const_cast<char*>("hit")};
  PhysicsShape ground{const_cast<char*>("ground")};
  b2Body* hitBody = nullptr;
  b2Body* groundBody = nullptr;
};

TEST_F(PhysicsWorldTest, KinematicTriggerOverStaticReportsEnterThenStays) {
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines, (std::vector<std::string>{"enter hit-ground AB", "stay hit-ground AB"}));
  EXPECT_TRUE(world.IsTouching(hit, ground));
}

TEST_F(PhysicsWorldTest, DetachQueuesExitForTheNextDeliveryAndReleaseDeliversAtOnce) {
  world.Step(1.0f / 60);
  recorder.lines.clear();
  hit.Detach();
  EXPECT_TRUE(recorder.lines.empty()) << "exits wait for the next step";
  EXPECT_EQ(world.queuedEventCount(), 1u);
  ground.Release();  // the other owner goes away first: its side is told nothing, hit's side is
  EXPECT_EQ(recorder.lines, std::vector<std::string>{"exit hit-ground A"});
  world.Step(1.0f / 60);
  EXPECT_EQ(recorder.lines.size(), 1u);
  EXPECT_EQ(world.pairCount(), 0u);
}

TEST_F(PhysicsWorldTest, RefusedEnterNeverReportsExit) {
  recorder.refuseEnters = true;
  world.Step(1.0f / 60);
  recorder.refuseEnters = false;
  world.Step(1.0f / 60);
  EXPECT_TRUE(recorder.lines.empty()) << "no stay without an enter";
  hit.Detach();
  world.Step(1.0f / 60);
  EXPECT_TRUE(recorder.lines.empty()) << "no exit without an enter";
}

}  // namespace
}  // namespace engine::physics
