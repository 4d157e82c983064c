// The peak of a chapter in the real game (level index 2, headless): 30 creeps of every walking
// kind closing in on the hero, 150 hero shots in flight and hitting them, 100 pickups on the
// road, with the hit effects and damage numbers that follows. Measures a whole headless frame
// (game logic, animation, coroutines, tweens, physics) against the raw Box2D step of the same
// bodies, copied out of the game's world while it runs, and counts heap allocations once warm.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "bench/support/HeadlessGame.h"
#include "bench/support/WarmUp.h"
#include "bench/support/WorldSnapshot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/hero/BulletBase.h"
#include "game/hero/PlayerController.h"

namespace {

using bench::Build;
using bench::CountingListener;
using bench::Frame;
using bench::Snapshot;
using bench::WorldSnap;

using engine::runtime::GameObject;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

constexpr int kCreeps = 30;
constexpr int kBullets = 150;
constexpr int kPickups = 100;
constexpr int kTimedFrames = 1200;  // 20 s of play
constexpr float kHeroX = 30;
constexpr float kCrowdGap = 2;      // creeps closer than this to the hero go back to their spot
constexpr int kShotFrames = 30;     // a hero shot's lifetime (0.5 s)
constexpr int kSnapshotEvery = 30;  // the raw world is re-copied this often
constexpr float kDt = 1.0f / 60.0f;

constexpr std::array<const char*, 7> kCreepPools = {"Green",          "Juan",   "JumboJosh", "CaptainFiddle",
                                                    "ToiletManCreep", "Jumbo2", "Jumbo3"};
constexpr std::array<const char*, 4> kPickupPools = {"DropCoinSmall", "DropCoinBig", "DropExpSmall",
                                                     "DropExpBig"};

// Keeps the scene at its peak: whatever went back to its pool is replaced.
class Peak {
 public:
  static Vec2 CreepSpot(Vec2 hero, int i) {
    return {hero.x + 4 + static_cast<float>(i % 10) * 1.1f, -3.6f + static_cast<float>(i / 10) * 1.5f};
  }

  void Fill() {
    auto* hero = game::PlayerController::THIS;
    if (!hero || !game::ObjectPooling::THIS) return;
    hero->isCannotTakeDmg = true;  // the hero must live through the whole measurement
    if (!placed_) {
      // Far enough down the road that the shots behind the hero have room to fly.
      hero->transform().SetPosition({kHeroX, -2.0f});
      placed_ = true;
    }
    Vec2 at = hero->transform().position();
    for (int i = 0; i < kCreeps; ++i) {
      GameObject*& c = creeps_[static_cast<std::size_t>(i)];
      if (c && c->activeInHierarchy()) {
        // Shots hit and hurt, but nobody dies: the crowd stays at 30.
        if (auto* e = c->GetComponent<game::EnemyBase>(); e && e->health < 1e8f)
          e->health = e->maxHealth = 1e9f;
        // The crowd stays ahead of the hero, so the road behind is clear for the shots there.
        if (c->transform().position().x < at.x + kCrowdGap) c->transform().SetPosition(CreepSpot(at, i));
        continue;
      }
      c = game::ObjectPooling::THIS->GetPooledObject(
          kCreepPools[static_cast<std::size_t>(i) % kCreepPools.size()]);
      if (!c) continue;
      c->transform().SetPosition(CreepSpot(at, i));
      c->SetActive(true);
    }
    for (int i = 0; i < kPickups; ++i) {
      GameObject*& p = pickups_[static_cast<std::size_t>(i)];
      if (p && p->activeInHierarchy()) continue;
      p = game::ObjectPooling::THIS->GetPooledObject(
          kPickupPools[static_cast<std::size_t>(i) % kPickupPools.size()]);
      if (!p) continue;
      // Along the road ahead, out of the hero's reach so they lie there.
      p->transform().SetPosition(
          {at.x + 4 + static_cast<float>(i % 25) * 0.45f, -3.8f + static_cast<float>(i / 25) * 1.2f});
      p->SetActive(true);
    }
    for (int i = 0; i < kBullets; ++i) {
      GameObject*& b = bullets_[static_cast<std::size_t>(i)];
      if (b && b->activeInHierarchy()) continue;
      // One shot in ten goes into the crowd ahead, at most once per shot lifetime (a gun's rate);
      // the rest fly down the empty road behind the hero and live out their time.
      bool intoCrowd = i % 10 == 0;
      int& since = sinceFired_[static_cast<std::size_t>(i)];
      if (intoCrowd && ++since < kShotFrames) continue;
      b = game::ObjectPooling::THIS->GetPooledObject("BulletAK47");
      if (!b) continue;
      since = 0;
      float lane = -3.8f + static_cast<float>(i % 12) * 0.4f;
      float dir = intoCrowd ? 1.0f : -1.0f;
      b->transform().SetPosition({at.x + dir * 0.6f, lane});
      b->SetActive(true);
      if (auto* bullet = b->GetComponent<game::BulletBase>()) bullet->Shoot(Vec3{dir * 20.0f, 0, 0}, true);
    }
  }

 private:
  std::array<GameObject*, kCreeps> creeps_{};
  bool placed_ = false;
  std::array<GameObject*, kBullets> bullets_{};
  std::array<int, kBullets> sinceFired_ = [] {
    std::array<int, kBullets> a{};
    a.fill(kShotFrames);
    return a;
  }();  // frames since each slot last fired
  std::array<GameObject*, kPickups> pickups_{};
};

std::vector<WorldSnap> gSnaps;
long long gAllocs = -1;
int gWarmFrames = 0;
double gFrameMs = 0;
int gBodies = 0;
long long gRawBegins = 0;
b2Vec2 gGravity(0, -9.81f);

void BM_PeakFrame(benchmark::State& state) {
  bench::HeadlessGame run("peak", 2);
  if (!run.started()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  // The hero's entrance and the first chapter's start.
  for (int i = 0; i < 360 && !(game::PlayerController::THIS && game::GameManager::THIS); ++i) Frame();
  for (int i = 0; i < 240; ++i) Frame();
  Peak peak;
  gWarmFrames = bench::WarmUp{}.Run([&] {
    peak.Fill();
    Frame();
  });
  gSnaps.clear();
  gSnaps.reserve(kTimedFrames / kSnapshotEvery + 1);
  long long allocs = 0;
  long long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    if (frames % kSnapshotEvery == 0) {
      state.PauseTiming();
      b2World& w = engine::physics::PhysicsWorld::Instance().box2d();
      gGravity = w.GetGravity();
      gSnaps.push_back(Snapshot(w));
      state.ResumeTiming();
    }
    long long before = bench::Allocations();
    auto t0 = std::chrono::steady_clock::now();
    peak.Fill();
    Frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    allocs += bench::Allocations() - before;
    ++frames;
  }
  gAllocs = allocs;
  gFrameMs = frames ? seconds * 1000.0 / static_cast<double>(frames) : 0;
  gBodies = gSnaps.empty() ? 0 : static_cast<int>(gSnaps.front().size());
}
BENCHMARK(BM_PeakFrame)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

// The same bodies in raw Box2D: each snapshot is stepped for the frames until the next one.
void BM_RawStep(benchmark::State& state) {
  std::size_t next = 0;
  std::unique_ptr<b2World> world;
  CountingListener listener;
  int steps = 0;
  for (auto _ : state) {
    if (gSnaps.empty()) break;
    if (!world || steps == kSnapshotEvery) {
      state.PauseTiming();
      world = std::make_unique<b2World>(gGravity);
      world->SetContactListener(&listener);
      Build(*world, gSnaps[next]);
      next = (next + 1) % gSnaps.size();
      steps = 0;
      state.ResumeTiming();
    }
    auto& pw = engine::physics::PhysicsWorld::Instance();
    world->Step(kDt, pw.velocityIterations, pw.positionIterations);
    ++steps;
  }
  gRawBegins = listener.begins;
}
BENCHMARK(BM_RawStep)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double frame = reporter.times["BM_PeakFrame/iterations:1200"];
  double raw = reporter.times["BM_RawStep/iterations:1200"];
  std::printf("peak chapter: %d bodies in the world, %lld raw contacts begun, warmed over %d frames\n",
              gBodies, gRawBegins, gWarmFrames);
  bench::PrintRatio("peak chapter headless frame vs raw Box2D step of the same bodies", frame, raw, 3.0,
                    "ms");
  bench::PrintCount("peak chapter headless frame, milliseconds (a tenth of a 60 Hz frame)", gFrameMs,
                    1000.0 / 60.0 / 10.0, "ms");
  bench::PrintCount("peak chapter heap allocations once warm (total over 1200 frames)",
                    static_cast<double>(gAllocs), 0, "allocations");
  benchmark::Shutdown();
  return 0;
}
