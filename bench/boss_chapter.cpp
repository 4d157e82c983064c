// The peak of level index 4's boss chapter in the real game (headless): the grey train spider
// fighting the hero through its own state machine, with a volley of four rockets in the air or
// their warnings and blasts on the ground at all times, 150 hero shots in flight with a fast
// gun's stream of them hitting it, and the coins and experience of a boss's drop lying on the
// road, while the hero keeps its range from the boss as a player does. Measures a whole headless
// frame (game logic, animation, coroutines, tweens, physics) against the raw Box2D step of the
// same bodies, copied out of the game's world while it runs, and counts heap allocations once
// warm.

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
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/bosses/SpiderTrainController.h"
#include "game/hero/BulletBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/LevelMapData.h"

namespace {

using bench::Build;
using bench::CountingListener;
using bench::Frame;
using bench::Snapshot;
using bench::WorldSnap;

using engine::runtime::GameObject;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

constexpr int kLevel = 4;
constexpr int kBullets = 150;
constexpr int kPickups = 60;
constexpr int kTimedFrames = 1200;  // 20 s of the fight
constexpr int kSnapshotEvery = 30;  // the raw world is re-copied this often
constexpr int kVolleyEvery = 120;   // frames between the volleys the peak adds to the boss's own
constexpr int kShotsAtBoss = 4;
constexpr int kFireFrames = 6;
constexpr int kShotFrames = 42;  // a hero shot's lifetime (0.7 s)
// The drop lies in rows; the shots over the road fly in lanes clear of them (a pickup's circle
// is at most 0.35 across its centre 0.2 above its row, a shot's 0.09).
constexpr std::array<float, 3> kPickupRows = {-3.8f, -2.6f, -1.4f};
constexpr std::array<float, 6> kRoadLanes = {-3.0f, -1.8f, -0.6f, -0.1f, 0.4f, 0.9f};
constexpr float kRange = 6.5f;     // the hero's distance from the boss when it steps away
constexpr float kMinRange = 3.5f;  // closer than this the hero steps away (the bite reaches 3)
constexpr float kDt = 1.0f / 60.0f;

constexpr std::array<const char*, 4> kPickupPools = {"DropCoinSmall", "DropCoinBig", "DropExpSmall",
                                                     "DropExpBig"};

game::SpiderTrainController* FindBoss() {
  for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
    if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
    if (auto* boss = obj->GetComponent<game::SpiderTrainController>()) return boss;
  }
  return nullptr;
}

// Keeps the boss chapter at its peak: the boss alive and fighting, a volley on its way, the
// hero's stream of shots and the drop on the road topped up.
class Peak {
 public:
  void Fill() {
    auto* hero = game::PlayerController::THIS;
    if (!hero || !game::ObjectPooling::THIS) return;
    hero->isCannotTakeDmg = true;  // the hero must live through the whole measurement
    if (!boss_ || !boss_->gameObject().activeInHierarchy()) boss_ = FindBoss();
    if (!boss_) return;
    // Hits land and hurt, but the boss never falls.
    if (boss_->health < 1e6f) boss_->health = boss_->maxHealth = 1e7f;  // whole hits still count there
    KeepRange(*hero);
    const Vec2 at = hero->transform().position();
    const Vec2 bossAt = boss_->transform().position();
    if (++frame_ % kVolleyEvery == 0 && boss_->isFighting()) {
      for (int n = 1; n <= 4; ++n) boss_->FireRocket(n);
    }
    const float toBoss = bossAt.x >= at.x ? 1.0f : -1.0f;
    for (int i = 0; i < kPickups; ++i) {
      GameObject*& p = pickups_[static_cast<std::size_t>(i)];
      if (p && p->activeInHierarchy()) continue;
      p = game::ObjectPooling::THIS->GetPooledObject(
          kPickupPools[static_cast<std::size_t>(i) % kPickupPools.size()]);
      if (!p) continue;
      // Strewn behind the hero (away from the boss), out of its reach, where a boss's drop lies
      // until collected; in rows the shots over the road pass between.
      p->transform().SetPosition({at.x - toBoss * (4 + static_cast<float>(i % 20) * 0.45f),
                                  kPickupRows[static_cast<std::size_t>(i / 20) % kPickupRows.size()]});
      p->SetActive(true);
    }
    for (int i = 0; i < kBullets; ++i) {
      GameObject*& b = bullets_[static_cast<std::size_t>(i)];
      int& since = sinceFired_[static_cast<std::size_t>(i)];
      ++since;
      if (b && b->activeInHierarchy()) continue;
      // The first few slots are the hero's stream at the boss, one shot every kFireFrames (a fast
      // gun's rate, so the hits, damage numbers and sparks are those of a real fight); the rest
      // fly down the road behind the hero in lanes between the rows of the drop. Each of those
      // slots fires at most once a shot's lifetime, so a shot spent early (on a blast, say) is not
      // fired again at once, as no gun would.
      const bool atBoss = i < kShotsAtBoss;
      if (atBoss && frame_ % kFireFrames != 0) continue;
      if (!atBoss && since < kShotFrames) continue;
      b = game::ObjectPooling::THIS->GetPooledObject("BulletAK47");
      if (!b) continue;
      since = 0;
      const float dir = toBoss;
      const float lane =
          atBoss ? bossAt.y + 1.2f : kRoadLanes[static_cast<std::size_t>(i) % kRoadLanes.size()];
      b->transform().SetPosition({at.x + (atBoss ? 0.5f * dir : -0.5f * dir), lane});
      b->SetActive(true);
      if (auto* bullet = b->GetComponent<game::BulletBase>())
        bullet->Shoot(Vec3{(atBoss ? 20.0f : -20.0f) * dir, 0, 0}, true);
      if (atBoss) break;  // one shot per firing frame
    }
  }
  bool ready() const { return boss_ && boss_->isFighting(); }
  float bossHealth() const { return boss_ ? boss_->health : 0; }
  // The stretch of road the fight is held on: from the chapter's checkpoint to past its spawn.
  void SetArena(float left, float right) {
    arenaLeft_ = left;
    arenaRight_ = right;
  }

 private:
  // The hero fights from range as a player does: out of the bite, inside the reach of the volley
  // and the leap. A hero left standing still has the boss land on it and stand over it, and then
  // every shot starts inside the boss.
  void KeepRange(game::PlayerController& hero) {
    const Vec2 at = hero.transform().position();
    const Vec2 bossAt = boss_->transform().position();
    if (std::abs(at.x - bossAt.x) >= kMinRange) return;
    // Ahead of the boss where there is room, so the shots behind the hero fly down the open road
    // and not into the chapter's checkpoint.
    float x = bossAt.x + kRange;
    if (x > arenaRight_) x = bossAt.x - kRange;
    if (x < arenaLeft_) x = arenaRight_;
    hero.transform().SetPosition({x, at.y});
  }

  game::SpiderTrainController* boss_ = nullptr;
  long long frame_ = 0;
  float arenaLeft_ = -1e9f;
  float arenaRight_ = 1e9f;
  std::array<GameObject*, kBullets> bullets_{};
  // Frames since each slot last fired, staggered so the road's shots leave at a steady rate.
  std::array<int, kBullets> sinceFired_ = [] {
    std::array<int, kBullets> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = kShotFrames - static_cast<int>(i) % kShotFrames;
    return a;
  }();
  std::array<GameObject*, kPickups> pickups_{};
};

std::vector<WorldSnap> gSnaps;
long long gAllocs = -1;
int gWarmFrames = 0;
double gFrameMs = 0;
int gBodies = 0;
long long gRawBegins = 0;
bool gReached = false;
double gBossDamage = 0;  // dealt to the boss over the measured frames
b2Vec2 gGravity(0, -9.81f);

// Walks the level straight to its last chapter, the boss's, and waits for the boss to land.
bool ReachBossChapter(Peak& peak) {
  for (int i = 0; i < 600 && !(game::GameManager::THIS && game::GameManager::THIS->isLevelReady() &&
                               game::PlayerController::THIS);
       ++i)
    Frame();
  game::GameManager* gm = game::GameManager::THIS;
  game::PlayerController* hero = game::PlayerController::THIS;
  if (!gm || !hero || !gm->levelMapData || gm->maxLevel < 1) return false;
  for (int i = 0; i < 240; ++i) Frame();  // the hero's entrance
  const int last = gm->maxLevel - 1;
  const auto& spawns = gm->levelMapData->trnSpawnPoints;
  if (last >= static_cast<int>(spawns.size()) || !spawns[static_cast<std::size_t>(last)]) return false;
  hero->isCannotTakeDmg = true;
  const Vec2 spawn = spawns[static_cast<std::size_t>(last)]->position();
  hero->transform().SetPosition(spawn + Vec2(-7, 0));
  peak.SetArena(spawn.x - 11, spawn.x + 10);
  gm->currentLevel = last - 1;
  gm->numberEnemySpawn = 0;
  gm->CheckPointCollision(false, false);
  for (int i = 0; i < 900 && !peak.ready(); ++i) {
    peak.Fill();
    Frame();
  }
  return peak.ready();
}

void BM_BossFrame(benchmark::State& state) {
  bench::HeadlessGame run("boss", kLevel);
  if (!run.started()) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  Peak peak;
  gReached = ReachBossChapter(peak);
  if (!gReached) {
    state.SkipWithError("the boss of level index 4 never entered the fight");
    return;
  }
  gWarmFrames = bench::WarmUp{}.Run([&] {
    peak.Fill();
    Frame();
  });
  gSnaps.clear();
  gSnaps.reserve(kTimedFrames / kSnapshotEvery + 1);
  long long allocs = 0;
  long long frames = 0;
  const float healthBefore = peak.bossHealth();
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
  gBossDamage = static_cast<double>(healthBefore) - static_cast<double>(peak.bossHealth());
  gAllocs = allocs;
  gFrameMs = frames ? seconds * 1000.0 / static_cast<double>(frames) : 0;
  gBodies = gSnaps.empty() ? 0 : static_cast<int>(gSnaps.front().size());
}
BENCHMARK(BM_BossFrame)->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);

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
  if (!gReached) {
    std::printf("boss chapter: not measured (the boss never entered the fight)\n");
    benchmark::Shutdown();
    return 0;
  }
  double frame = reporter.times["BM_BossFrame/iterations:1200"];
  double raw = reporter.times["BM_RawStep/iterations:1200"];
  std::printf(
      "boss chapter: %d bodies in the world, %lld raw contacts begun, %.0f damage dealt to the boss, warmed "
      "over "
      "%d frames\n",
      gBodies, gRawBegins, gBossDamage, gWarmFrames);
  bench::PrintRatio("boss chapter headless frame vs raw Box2D step of the same bodies", frame, raw, 3.0,
                    "ms");
  bench::PrintCount("boss chapter heap allocations once warm (total over 1200 frames)",
                    static_cast<double>(gAllocs), 0, "allocations");
  benchmark::Shutdown();
  return 0;
}
