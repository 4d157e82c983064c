#pragma once
// A boss chapter at its peak in the real game (headless), for any boss: the boss fighting the
// hero through its own state machine and made to strike again as soon as each strike ends, so
// every kind of blow and projectile it has is in the air or on the ground by turns; 20 creeps
// of every walking and flying kind around the fight; two freed allies fighting beside the hero;
// the hero keeping its range and pouring a fast gun's stream of shots into the boss. Measures
// a whole headless frame (game logic, animation, coroutines, tweens, physics) against the raw
// Box2D step of the same bodies, copied out of the game's world while it runs, and counts heap
// allocations once warm. Include AllocCounter.h in the program's one source file before this.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "bench/support/HeadlessGame.h"
#include "bench/support/WarmUp.h"
#include "bench/support/WorldSnapshot.h"
#include "engine/io/Prefab.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Transform.h"
#include "game/ally/AIController.h"
#include "game/ally/CageRescueController.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyState.h"
#include "game/hero/BulletBase.h"
#include "game/hero/PlayerController.h"
#include "game/level/LevelMapData.h"

namespace bench {

struct BossFightSetup {
  const char* name;  // in the printed figures: "box monster boss chapter"
  int level;         // level index whose last chapter is the boss's
  float range;       // the hero's distance from the boss when it steps away
  float minRange;    // closer than this the hero steps away
};

namespace boss_fight {

using engine::runtime::GameObject;
using engine::runtime::Vec2;
using engine::runtime::Vec3;

constexpr int kCreeps = 20;
constexpr int kAllies = 2;
constexpr int kBullets = 150;
constexpr int kShotsAtBoss = 4;
constexpr int kFireFrames = 6;      // a fast gun: ten shots a second at the boss
constexpr int kShotFrames = 42;     // a hero shot's lifetime (0.7 s)
constexpr int kStrikeGap = 30;      // frames between the end of one strike and the next
constexpr int kTimedFrames = 1200;  // 20 s of the fight
constexpr int kSnapshotEvery = 30;  // the raw world is re-copied this often
constexpr float kDt = 1.0f / 60.0f;
constexpr int kObstaclesChild = 4;  // the map's child holding obstacles, boxes and cages
constexpr std::array<float, 6> kRoadLanes = {-3.0f, -1.8f, -0.6f, -0.1f, 0.4f, 0.9f};
constexpr std::array<const char*, 7> kCreepPools = {"Green",          "Juan",  "JumboJosh", "CaptainFiddle",
                                                    "ToiletManCreep", "Drone", "Bomb"};
constexpr std::array<game::EnemyState, 3> kStrikes = {game::EnemyState::Attack1, game::EnemyState::Attack2,
                                                      game::EnemyState::Attack3};

template <class Boss>
Boss* FindBoss() {
  for (GameObject* obj : engine::runtime::Runtime::Instance().objects()) {
    if (obj->IsDestroyed() || !obj->activeInHierarchy()) continue;
    if (auto* boss = obj->GetComponent<Boss>()) return boss;
  }
  return nullptr;
}

// Keeps the chapter at its peak: the boss alive and striking, the crowd, the allies and the
// hero's shots topped up.
template <class Boss>
class Peak {
 public:
  explicit Peak(const BossFightSetup& setup) : setup_(setup) {}

  void Fill() {
    auto* hero = game::PlayerController::THIS;
    if (!hero || !game::ObjectPooling::THIS) return;
    hero->isCannotTakeDmg = true;  // the hero must live through the whole measurement
    if (!boss_ || !boss_->gameObject().activeInHierarchy()) boss_ = FindBoss<Boss>();
    if (!boss_) return;
    ++frame_;
    // Hits land and hurt, but the boss never falls (whole hits still count at this size).
    if (boss_->health < 1e6f) boss_->health = boss_->maxHealth = 1e7f;
    KeepRange(*hero);
    const Vec2 at = hero->transform().position();
    const Vec2 bossAt = boss_->transform().position();
    Strike();
    FillCreeps(at, bossAt);
    FillShots(at, bossAt);
  }

  bool ready() const { return boss_ && boss_->isFighting(); }
  float bossHealth() const { return boss_ ? boss_->health : 0; }
  int strikes() const { return strikes_; }
  void SetArena(float left, float right) {
    arenaLeft_ = left;
    arenaRight_ = right;
  }

  // Two caged allies, freed at once: they follow the hero and shoot with it.
  bool FreeAllies() {
    game::GameManager* gm = game::GameManager::THIS;
    auto* hero = game::PlayerController::THIS;
    if (!gm || !gm->objLevelMap || !hero) return false;
    engine::runtime::Transform& map = gm->objLevelMap->transform();
    engine::runtime::Transform* parent =
        map.childCount() > kObstaclesChild ? map.GetChild(kObstaclesChild) : &map;
    for (int i = 0; i < kAllies; ++i) {
      std::string error;
      GameObject* obj = engine::io::Prefab::Instantiate("objects/Cage", &parent->gameObject(), &error);
      if (!obj) {
        std::fprintf(stderr, "boss fight: no cage: %s\n", error.c_str());
        return false;
      }
      obj->transform().SetPosition(hero->transform().position() + Vec2(-1.5f - 1.2f * i, -1.0f + 1.5f * i));
      auto* cage = obj->GetComponent<game::CageRescueController>();
      if (!cage || !cage->aiController) return false;
      cage->aiController->Rescue();
    }
    return true;
  }

 private:
  // The hero fights from range, as a player does, with its back to the open road.
  void KeepRange(game::PlayerController& hero) {
    const Vec2 at = hero.transform().position();
    const Vec2 bossAt = boss_->transform().position();
    if (std::abs(at.x - bossAt.x) >= setup_.minRange) return;
    float x = bossAt.x + setup_.range;
    if (x > arenaRight_) x = bossAt.x - setup_.range;
    if (x < arenaLeft_) x = arenaRight_;
    hero.transform().SetPosition({x, at.y});
  }

  // As soon as a strike has ended (and a moment after), the next one, in turn.
  void Strike() {
    if (!boss_->isFighting() || boss_->isUsingAttack || boss_->isDead) {
      sinceStrike_ = 0;
      return;
    }
    if (++sinceStrike_ < kStrikeGap) return;
    sinceStrike_ = 0;
    boss_->nextEnemyState = kStrikes[static_cast<std::size_t>(strikes_++) % kStrikes.size()];
  }

  void FillCreeps(Vec2 at, Vec2 bossAt) {
    const float toBoss = bossAt.x >= at.x ? 1.0f : -1.0f;
    for (int i = 0; i < kCreeps; ++i) {
      GameObject*& c = creeps_[static_cast<std::size_t>(i)];
      if (c && c->activeInHierarchy()) {
        if (auto* e = c->GetComponent<game::EnemyBase>(); e && e->health < 1e6f)
          e->health = e->maxHealth = 1e7f;
        continue;
      }
      c = game::ObjectPooling::THIS->GetPooledObject(
          kCreepPools[static_cast<std::size_t>(i) % kCreepPools.size()]);
      if (!c) continue;
      // Around the boss, on the hero's side and beyond it, across the street.
      const float x = bossAt.x + toBoss * (static_cast<float>(i % 5) * 1.6f - 3.0f);
      c->transform().SetPosition({x, -3.6f + static_cast<float>(i / 5) * 1.1f});
      c->SetActive(true);
    }
  }

  void FillShots(Vec2 at, Vec2 bossAt) {
    const float toBoss = bossAt.x >= at.x ? 1.0f : -1.0f;
    for (int i = 0; i < kBullets; ++i) {
      GameObject*& b = bullets_[static_cast<std::size_t>(i)];
      int& since = sinceFired_[static_cast<std::size_t>(i)];
      ++since;
      if (b && b->activeInHierarchy()) continue;
      // The first few slots are the stream at the boss; the rest fly down the road behind the
      // hero, each slot at most once a shot's lifetime, as no gun fires faster.
      const bool atBoss = i < kShotsAtBoss;
      if (atBoss && frame_ % kFireFrames != 0) continue;
      if (!atBoss && since < kShotFrames) continue;
      b = game::ObjectPooling::THIS->GetPooledObject("BulletAK47");
      if (!b) continue;
      since = 0;
      const float lane =
          atBoss ? bossAt.y + 1.2f : kRoadLanes[static_cast<std::size_t>(i) % kRoadLanes.size()];
      b->transform().SetPosition({at.x + (atBoss ? 0.5f : -0.5f) * toBoss, lane});
      b->SetActive(true);
      if (auto* bullet = b->GetComponent<game::BulletBase>())
        bullet->Shoot(Vec3{(atBoss ? 20.0f : -20.0f) * toBoss, 0, 0}, true);
      if (atBoss) break;  // one shot per firing frame
    }
  }

  const BossFightSetup& setup_;
  Boss* boss_ = nullptr;
  long long frame_ = 0;
  int sinceStrike_ = 0;
  int strikes_ = 0;
  float arenaLeft_ = -1e9f;
  float arenaRight_ = 1e9f;
  std::array<GameObject*, kCreeps> creeps_{};
  std::array<GameObject*, kBullets> bullets_{};
  // Frames since each slot last fired, staggered so the road's shots leave at a steady rate.
  std::array<int, kBullets> sinceFired_ = [] {
    std::array<int, kBullets> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = kShotFrames - static_cast<int>(i) % kShotFrames;
    return a;
  }();
};

struct Results {
  std::vector<WorldSnap> snaps;
  b2Vec2 gravity{0, -9.81f};
  long long allocs = -1;
  int warmFrames = 0;
  int strikes = 0;
  double bossDamage = 0;
  long long rawBegins = 0;
  bool reached = false;
  std::string error;
};

inline Results& Shared() {
  static Results r;
  return r;
}

// Walks the level straight to its last chapter, the boss's, and waits for the boss to fight.
template <class Boss>
bool ReachBossChapter(Peak<Boss>& peak) {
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
  // Short of the road's end by more than a shot flies (0.7 s at 20 units a second), so the shots
  // behind the hero live out their time.
  const float roadEnd = gm->levelData.rightBoundariesCamera;
  peak.SetArena(spawn.x - 11, roadEnd > 0 ? std::min(spawn.x + 10, roadEnd - 16) : spawn.x + 10);
  gm->currentLevel = last - 1;
  gm->numberEnemySpawn = 0;
  gm->CheckPointCollision(false, false);
  for (int i = 0; i < 900 && !peak.ready(); ++i) {
    peak.Fill();
    Frame();
  }
  return peak.ready() && peak.FreeAllies();
}

template <class Boss>
void FightFrames(benchmark::State& state, const BossFightSetup& setup) {
  Results& r = Shared();
  HeadlessGame run("bossfight", setup.level);
  if (!run.started()) {
    r.error = run.error();
    state.SkipWithError(r.error.c_str());
    return;
  }
  Peak<Boss> peak(setup);
  r.reached = ReachBossChapter(peak);
  if (!r.reached) {
    state.SkipWithError("the boss never entered the fight");
    return;
  }
  r.warmFrames = WarmUp{}.Run([&] {
    peak.Fill();
    Frame();
  });
  r.snaps.clear();
  r.snaps.reserve(kTimedFrames / kSnapshotEvery + 1);
  long long allocs = 0;
  long long frames = 0;
  const float healthBefore = peak.bossHealth();
  const int strikesBefore = peak.strikes();
  for (auto _ : state) {
    if (frames % kSnapshotEvery == 0) {
      state.PauseTiming();
      b2World& w = engine::physics::PhysicsWorld::Instance().box2d();
      r.gravity = w.GetGravity();
      r.snaps.push_back(Snapshot(w));
      state.ResumeTiming();
    }
    long long before = Allocations();
    peak.Fill();
    Frame();
    allocs += Allocations() - before;
    ++frames;
  }
  r.bossDamage = static_cast<double>(healthBefore) - static_cast<double>(peak.bossHealth());
  r.strikes = peak.strikes() - strikesBefore;
  r.allocs = allocs;
}

// The same bodies in raw Box2D: each snapshot is stepped for the frames until the next one.
inline void RawSteps(benchmark::State& state) {
  Results& r = Shared();
  std::size_t next = 0;
  std::unique_ptr<b2World> world;
  CountingListener listener;
  int steps = 0;
  for (auto _ : state) {
    if (r.snaps.empty()) break;
    if (!world || steps == kSnapshotEvery) {
      state.PauseTiming();
      world = std::make_unique<b2World>(r.gravity);
      world->SetContactListener(&listener);
      Build(*world, r.snaps[next]);
      next = (next + 1) % r.snaps.size();
      steps = 0;
      state.ResumeTiming();
    }
    auto& pw = engine::physics::PhysicsWorld::Instance();
    world->Step(kDt, pw.velocityIterations, pw.positionIterations);
    ++steps;
  }
  r.rawBegins = listener.begins;
}

}  // namespace boss_fight

// Registers both benchmarks, runs them and prints the figures.
template <class Boss>
int RunBossFight(int argc, char** argv, const BossFightSetup& setup) {
  using namespace boss_fight;
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_BossFight", [&setup](benchmark::State& s) { FightFrames<Boss>(s, setup); })
      ->Iterations(kTimedFrames)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RawStep", RawSteps)
      ->Iterations(kTimedFrames)
      ->Unit(benchmark::kMillisecond);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  Results& r = Shared();
  if (!r.reached) {
    std::printf("%s: not measured (the boss never entered the fight)\n", setup.name);
    benchmark::Shutdown();
    return 0;
  }
  const std::string it = "/iterations:" + std::to_string(kTimedFrames);
  double frame = reporter.times["BM_BossFight" + it];
  double raw = reporter.times["BM_RawStep" + it];
  std::printf(
      "%s: %d bodies in the world, %lld raw contacts begun, %d strikes, %.0f damage dealt to the boss, "
      "warmed "
      "over %d frames\n",
      setup.name, r.snaps.empty() ? 0 : static_cast<int>(r.snaps.front().size()), r.rawBegins, r.strikes,
      r.bossDamage, r.warmFrames);
  const std::string ratio = std::string(setup.name) + " headless frame vs raw Box2D step of the same bodies";
  PrintRatio(ratio.c_str(), frame, raw, 3.0, "ms");
  const std::string heap = std::string(setup.name) + " heap allocations once warm (total over " +
                           std::to_string(kTimedFrames) + " frames)";
  PrintCount(heap.c_str(), static_cast<double>(r.allocs), 0, "allocations");
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
