// Physics step cost: 300 dynamic bodies (two thirds of them triggers) stepped at 60 Hz through
// the engine's wrapper (transform sync, pair tracking, the kinematic pass, callbacks delivered to
// components) against the same scene in raw Box2D with a counting contact listener. Both run the
// same fixed number of steps from the same start, so they simulate the same motion.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"

using namespace engine;
using engine::runtime::Vec2;

namespace {

// Scene() puts the solids first, so indices 0 to 99 are balls and 100 to 299 are triggers.
constexpr int kSolids = 100;
constexpr int kTriggers = 200;
constexpr float kDt = 1.0f / 60.0f;
// Run untimed in both benchmarks. The wrapper's allocation count starts only after these steps.
constexpr int kWarmSteps = 120;
constexpr int kTimedSteps = 1200;  // 20 s: slow triggers stay inside the arena
constexpr float kArena = 20.0f;    // half extent

// Neutral description of one body, which each builder turns into its own kind of object.
struct Spawn {
  Vec2 position;
  Vec2 velocity;
  bool trigger;
};

// The same bodies for both worlds: solid balls bouncing fast, triggers drifting slowly.
std::vector<Spawn> Scene() {
  // The fixed seed makes every call return the same list, so both worlds and all repetitions start
  // alike.
  std::mt19937 rng(2024);
  // Bodies start within 12 units of the centre on each axis, clear of the walls, whose inner faces
  // lie at 19.5.
  std::uniform_real_distribution<float> pos(-kArena * 0.6f, kArena * 0.6f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::vector<Spawn> out;
  for (int i = 0; i < kSolids + kTriggers; ++i) {
    bool trigger = i >= kSolids;
    float speed = trigger ? 0.4f : 6.0f;
    // Braced lists are evaluated left to right, so the draws are always x, y, then the two
    // velocity parts. Reordering them changes the whole scene.
    out.push_back({{pos(rng), pos(rng)}, {unit(rng) * speed, unit(rng) * speed}, trigger});
  }
  return out;
}

// Sits on the triggers only, so the timed steps include delivering callbacks to 200 components.
struct Counter : runtime::Component {
  int enters = 0, stays = 0, exits = 0;
  void OnTriggerEnter2D(physics::Collider2D&) override { ++enters; }
  void OnTriggerStay2D(physics::Collider2D&) override { ++stays; }
  void OnTriggerExit2D(physics::Collider2D&) override { ++exits; }
};

// These totals add up over the repetitions: five runs of 1200 steps give 6000.
long long gWrapperAllocations = 0;
long long gWrapperSteps = 0;
long long gWrapperEnters = 0, gRawBegins = 0;

void BuildWrapperScene() {
  // Every repetition calls this again, so it clears the previous scene before building a new one.
  runtime::Runtime::Instance().Reset();
  physics::Physics2D::Reset();
  physics::Physics2D::SetGravity({0, 0});
  const Vec2 wallPos[4] = {{0, kArena}, {0, -kArena}, {kArena, 0}, {-kArena, 0}};
  // Full sizes here, while the raw scene gives half extents to SetAsBox: 40 by 1 here is 20 by 0.5
  // there.
  const Vec2 wallSize[4] = {{2 * kArena, 1}, {2 * kArena, 1}, {1, 2 * kArena}, {1, 2 * kArena}};
  for (int i = 0; i < 4; ++i) {
    auto* wall = runtime::GameObject::Create("wall");
    wall->transform().SetPosition(wallPos[i]);
    auto* box = wall->AddComponent<physics::BoxCollider2D>();
    box->SetSize(wallSize[i]);
    box->SetFriction(0);
  }
  for (const Spawn& s : Scene()) {
    auto* obj = runtime::GameObject::Create(s.trigger ? "trigger" : "ball");
    obj->transform().SetPosition(s.position);
    if (s.trigger) {
      auto* box = obj->AddComponent<physics::BoxCollider2D>();
      box->SetSize({0.6f, 0.6f});
      box->SetIsTrigger(true);
      obj->AddComponent<Counter>();
    } else {
      auto* ball = obj->AddComponent<physics::CircleCollider2D>();
      ball->SetRadius(0.3f);
      ball->SetFriction(0);
      ball->SetBounciness(1);
    }
    auto* rb = obj->AddComponent<physics::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetAngularDrag(0);
    rb->SetVelocity(s.velocity);
  }
}

void BM_WrapperStep(benchmark::State& state) {
  BuildWrapperScene();
  physics::PhysicsWorld& world = physics::PhysicsWorld::Instance();
  for (int i = 0; i < kWarmSteps; ++i) world.Step(kDt);
  // Read after the scene is built and warmed, so set-up allocations stay out of the difference.
  long long before = bench::Allocations();
  for (auto _ : state) world.Step(kDt);
  gWrapperAllocations += bench::Allocations() - before;
  gWrapperSteps += state.iterations();
  // The counters must be read before the reset below, which clears the scene that owns them.
  for (auto* c : runtime::GameObject::FindObjectsOfType<Counter>()) gWrapperEnters += c->enters;
  runtime::Runtime::Instance().Reset();
  physics::Physics2D::Reset();
}
BENCHMARK(BM_WrapperStep)->Iterations(kTimedSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Does the least a listener can, so the raw figure includes Box2D's contact callbacks but no
// dispatch to components.
struct CountingListener final : b2ContactListener {
  long long begins = 0, ends = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override { ++ends; }
};

void BM_RawStep(benchmark::State& state) {
  // The world is local, so each repetition builds a fresh one and drops it on return.
  b2World world(b2Vec2(0, 0));
  CountingListener listener;
  world.SetContactListener(&listener);
  const b2Vec2 wallPos[4] = {{0, kArena}, {0, -kArena}, {kArena, 0}, {-kArena, 0}};
  const b2Vec2 wallHalf[4] = {{kArena, 0.5f}, {kArena, 0.5f}, {0.5f, kArena}, {0.5f, kArena}};
  for (int i = 0; i < 4; ++i) {
    b2BodyDef def;
    def.position = wallPos[i];
    b2PolygonShape box;
    box.SetAsBox(wallHalf[i].x, wallHalf[i].y);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.friction = 0;
    // A default body definition is static, which keeps the walls fixed. Box2D clones the shape, so
    // the local box may go out of scope.
    world.CreateBody(&def)->CreateFixture(&fd);
  }
  for (const Spawn& s : Scene()) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(s.position.x, s.position.y);
    def.linearVelocity.Set(s.velocity.x, s.velocity.y);
    def.gravityScale = 0;
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fd;
    b2PolygonShape box;
    b2CircleShape ball;
    if (s.trigger) {
      box.SetAsBox(0.3f, 0.3f);
      fd.shape = &box;
      fd.isSensor = true;
    } else {
      ball.m_radius = 0.3f;
      fd.shape = &ball;
      fd.friction = 0;
      // Box2D uses the larger restitution of a touching pair, so balls bounce fully off walls that
      // set none.
      fd.restitution = 1;
    }
    fd.density = 1;
    body->CreateFixture(&fd);
    b2MassData md;
    body->GetMassData(&md);
    // Sets the mass to 1 while keeping the shape's inertia per unit of mass. A 0.6 square at
    // density 1 has mass 0.36 and inertia 0.0216, which becomes 0.06. The inertia must be scaled
    // before the mass is overwritten.
    md.I = md.I * (1.0f / md.mass);
    md.mass = 1;
    body->SetMassData(&md);
  }
  for (int i = 0; i < kWarmSteps; ++i) world.Step(kDt, 8, 3);
  for (auto _ : state) world.Step(kDt, 8, 3);
  gRawBegins += listener.begins;
}
BENCHMARK(BM_RawStep)->Iterations(kTimedSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Keeps the fastest repetition of each benchmark: the least disturbed by the machine.
class FastestReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Repetitions also produce aggregate rows such as the standard deviation. Without this test
      // that small number would win as the fastest time.
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      // The bare function name has no iteration or repetition suffix, so all five runs share one
      // key, the one main looks up. The time is per iteration, in the unit set at registration.
      auto [it, fresh] = best.try_emplace(r.run_name.function_name, r.GetAdjustedCPUTime());
      if (!fresh) it->second = std::min(it->second, r.GetAdjustedCPUTime());
    }
    // Still prints the usual console table.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best;  // microseconds per step
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A benchmark excluded by a command-line filter has no entry and reads as 0, hence the check
  // before dividing.
  double wrapper = reporter.best["BM_WrapperStep"];
  double raw = reporter.best["BM_RawStep"];
  double ratio = raw > 0 ? wrapper / raw : 0;
  std::printf("physics step: wrapper %.1f us, raw %.1f us, ratio %.2f (budget 1.25) %s\n", wrapper, raw,
              ratio, ratio <= 1.25 ? "OK" : "OVER");
  double perStep =
      gWrapperSteps ? static_cast<double>(gWrapperAllocations) / static_cast<double>(gWrapperSteps) : 0;
  // The verdict uses the total, not the average: a single allocation in 6000 steps shows as 0.0002
  // per step and is already OVER.
  std::printf(
      "physics step heap allocations after warm-up: %lld over %lld steps, %.4f per step (budget 0) %s\n",
      gWrapperAllocations, gWrapperSteps, perStep, gWrapperAllocations == 0 ? "OK" : "OVER");
  benchmark::Shutdown();
  return 0;
}
