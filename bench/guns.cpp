// The guns' figures. The electro gun's target search and the laser's ray with 40 enemies on
// screen, each beside a plain raw-Box2D circle overlap or ray cast of the same scene (budget 2x);
// and a Gatling burst at triple bullets with five volleys, which must allocate nothing on the
// general heap once the pools and routines are warm.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/VirtualInput.h"
#include "game/core/GunType.h"
#include "game/core/ObjectPooling.h"
#include "game/hero/BulletGatlingGun.h"
#include "game/hero/Controller2D.h"
#include "game/hero/PlayerController.h"

using engine::runtime::GameObject;
using engine::runtime::Vec2;

namespace {

// Times the hero's target search and laser through the engine, and the matching queries in bare
// Box2D, over one shared enemy layout. Each benchmark builds its own scene, either GameScene on
// the engine's process-wide singletons or RawScene on a private world. Query times reach main
// through FastestReporter, while the Gatling benchmark leaves its allocation and bullet counts in
// globals. Main reads both only after the benchmarks have run, then prints ratios and a verdict.
constexpr int kEnemies = 40;
constexpr int kEnemyLayer = 6;
constexpr float kDt = 1.0f / 60.0f;
const Vec2 kHero{0, -1};
const Vec2 kEnemySize{0.8f, 1.6f};

// Forty enemies spread over a phone screen (18 x 10 units) around the hero.
std::vector<Vec2> EnemyPositions() {
  // The fixed seed gives GameScene and RawScene the same forty positions, without which the ratios
  // would compare different scenes.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-9, 9), y(-4, 1);
  std::vector<Vec2> out;
  for (int i = 0; i < kEnemies; ++i) out.push_back({x(rng), y(rng)});
  return out;
}

// Steps the engine by hand through one frame of fixed length, so results don't depend on the wall
// clock. The order matters: input and time are set up before any game code runs, physics steps
// before the updates, and destroyed objects are flushed after every other phase.
void Frame() {
  auto& rt = engine::runtime::Runtime::Instance();
  engine::ui::VirtualInput::NewFrame();
  engine::runtime::Time::BeginFrame(kDt);
  engine::runtime::SceneManager::Update();
  rt.RunStarts();
  rt.RunFixedUpdate();
  engine::physics::PhysicsWorld::Instance().Step(engine::runtime::Time::deltaTime());
  rt.RunUpdate();
  rt.RunCoroutines();
  engine::tween::TweenManager::Instance().Update(engine::runtime::Time::deltaTime(),
                                                 engine::runtime::Time::unscaledDeltaTime());
  rt.RunLateUpdate();
  rt.RunEndOfFrame();
  rt.FlushDestroyed();
}

// The game's side: the global manager, the hero holding `gun` and, when asked, the enemies.
class GameScene {
 public:
  explicit GameScene(game::GunType gun, bool enemies) {
    // A random suffix gives each scene an empty data folder of its own, so no saved preferences
    // carry over from another scene.
    dir_ = std::filesystem::temp_directory_path() /
           ("gunner-bench-guns-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
    // The singletons outlive a benchmark, so whatever an earlier one left is cleared before
    // anything is created.
    Reset();
    engine::io::Preferences::Open(dir_, nullptr);
    GameObject* manager = GameObject::Create("ObjectPooling");
    pooling = manager->AddComponent<game::ObjectPooling>();
    // The pool configuration is empty; BM_GatlingBurst adds its own bullets afterwards.
    pooling->SetPoolConfig({});
    pooling->UserEmpty.gunTypeEquipped = gun;
    GameObject* obj = GameObject::Create("Player");
    obj->SetTag("Player");
    // The hero is assembled while inactive, so its shoot point, start point and laser mask are in
    // place before it is switched on.
    obj->SetActive(false);
    obj->transform().SetPosition(kHero);
    obj->AddComponent<game::Controller2D>()->collisionMask = 1 << 9;
    GameObject* point = GameObject::Create("ShootPoint", obj);
    // With the hero at (0, -1) the shots leave from (0.9, -0.2), the point BM_RawRay starts from
    // too.
    point->transform().SetLocalPosition({0.9f, 0.8f});
    hero = obj->AddComponent<game::PlayerController>();
    hero->trnShootPoint = &point->transform();
    hero->startPoint = kHero;
    hero->layerMaskLaser = (1 << kEnemyLayer) | (1 << 8) | (1 << 9);
    obj->SetActive(true);
    Frame();
    // Set after the first frame, so nothing the hero does while starting up can overwrite the
    // choice.
    hero->indexGunUsing = static_cast<int>(gun);
    if (!enemies) return;
    for (Vec2 p : EnemyPositions()) {
      GameObject* e = GameObject::Create("Enemy");
      e->SetLayer(kEnemyLayer);
      e->transform().SetPosition(p);
      // Kinematic bodies ignore gravity and forces, so the enemies stay where they were placed.
      e->AddComponent<engine::physics::Rigidbody2D>()->SetBodyType(
          engine::physics::RigidbodyType2D::Kinematic);
      auto* box = e->AddComponent<engine::physics::BoxCollider2D>();
      box->SetSize(kEnemySize);
      box->SetIsTrigger(true);
    }
    // Runs one frame with the enemies present, so their set-up is not part of the first timed
    // query.
    Frame();
  }
  // The objects are torn down while the preferences are still open, and the folder goes last. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  ~GameScene() {
    Reset();
    engine::io::Preferences::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Clears the state that scenes share through singletons. Tweens go first, so none is left
  // running on an object that the runtime reset has removed.
  static void Reset() {
    engine::tween::TweenManager::Instance().KillAll();
    engine::runtime::Runtime::Instance().Reset();
    engine::runtime::SceneManager::Reset();
    engine::runtime::Time::Reset();
    engine::physics::Physics2D::Reset();
    engine::ui::VirtualInput::Reset();
  }

  // Neither pointer is owned here; both are unusable once the scene has been reset.
  game::ObjectPooling* pooling = nullptr;
  game::PlayerController* hero = nullptr;

 private:
  std::filesystem::path dir_;
};

// The same enemies in a bare Box2D world: kinematic bodies with sensor boxes.
class RawScene {
 public:
  RawScene() : world_(b2Vec2(0, 0)) {
    for (Vec2 p : EnemyPositions()) {
      b2BodyDef def;
      def.type = b2_kinematicBody;
      def.position.Set(p.x, p.y);
      b2Body* body = world_.CreateBody(&def);
      b2PolygonShape box;
      // SetAsBox takes half extents, so an enemy of 0.8 by 1.6 becomes 0.4 and 0.8.
      box.SetAsBox(kEnemySize.x / 2, kEnemySize.y / 2);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.isSensor = true;
      fd.filter.categoryBits = 1 << kEnemyLayer;
      body->CreateFixture(&fd);
    }
    world_.Step(kDt, 8, 3);
  }
  b2World& world() { return world_; }

 private:
  b2World world_;
};

// Every fixture of the mask overlapping a circle: the broad phase, then the exact shape test.
struct CircleQuery final : b2QueryCallback {
  b2CircleShape circle;
  b2Transform at;
  uint16 mask = 0;
  // Holds up to 64 matches and ignores further ones; the forty enemies fit. The caller must zero
  // count before each query.
  b2Fixture* found[64] = {};
  int count = 0;
  bool ReportFixture(b2Fixture* f) override {
    // Returning true tells Box2D to go on with the query, so a fixture of another layer is passed
    // over without ending the search.
    if (!(f->GetFilterData().categoryBits & mask)) return true;
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) return true;
    if (count < 64) found[count++] = f;
    return true;
  }
};

// Finds the nearest fixture of the mask, though Box2D reports fixtures in no set order. Returning
// the fraction clips the ray there: after a hit at 0.6 only nearer ones can follow, so the last
// one stored is the closest. Returning -1 ignores a fixture and leaves the ray's length alone.
// When nothing matches, hit stays null.
struct ClosestRay final : b2RayCastCallback {
  uint16 mask = 0;
  b2Fixture* hit = nullptr;
  b2Vec2 point;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float fraction) override {
    if (!(f->GetFilterData().categoryBits & mask)) return -1;
    hit = f;
    point = p;
    return fraction;
  }
};

void BM_ElectroTargets(benchmark::State& state) {
  GameScene scene(game::GunType::ElectroGun, true);
  std::size_t points = 0;
  for (auto _ : state) {
    // The sizes are summed and handed to DoNotOptimize so that the search's result counts as used.
    points += scene.hero->GetTargetElectro().size();
    benchmark::DoNotOptimize(points);
  }
}
BENCHMARK(BM_ElectroTargets)->Repetitions(3)->Unit(benchmark::kNanosecond);

void BM_RawCircleOverlap(benchmark::State& state) {
  RawScene raw;
  CircleQuery q;
  // The farthest an enemy's centre can be is (9, -4), about 9.5 from the hero, so a radius of 10
  // takes in all forty.
  q.circle.m_radius = 10;
  q.at.Set(b2Vec2(kHero.x, kHero.y), 0);
  q.mask = 1 << kEnemyLayer;
  for (auto _ : state) {
    // Without this the second iteration would go on from 40 and soon fill the array, after which
    // matches would no longer be stored.
    q.count = 0;
    b2AABB box;
    // The square around the circle, x from -10 to 10 and y from -11 to 9, feeds the broad phase;
    // CircleQuery then rejects boxes that only touch its corners.
    box.lowerBound.Set(kHero.x - 10, kHero.y - 10);
    box.upperBound.Set(kHero.x + 10, kHero.y + 10);
    raw.world().QueryAABB(&q, box);
    benchmark::DoNotOptimize(q.count);
  }
}
BENCHMARK(BM_RawCircleOverlap)->Repetitions(3)->Unit(benchmark::kNanosecond);

void BM_LaserRay(benchmark::State& state) {
  GameScene scene(game::GunType::LaserGun, true);
  for (auto _ : state) {
    scene.hero->ShotLaserHit();
    benchmark::DoNotOptimize(scene.hero->targetPosition);
  }
}
BENCHMARK(BM_LaserRay)->Repetitions(3)->Unit(benchmark::kNanosecond);

void BM_RawRay(benchmark::State& state) {
  RawScene raw;
  const b2Vec2 from(kHero.x + 0.9f, kHero.y + 0.8f);
  // A level ray of 15 units, from (0.9, -0.2) to (15.9, -0.2).
  const b2Vec2 to = from + b2Vec2(15, 0);
  for (auto _ : state) {
    // A new callback for each cast, so no hit is carried over from the previous one.
    ClosestRay ray;
    ray.mask = 1 << kEnemyLayer;
    raw.world().RayCast(&ray, from, to);
    benchmark::DoNotOptimize(ray.point);
  }
}
BENCHMARK(BM_RawRay)->Repetitions(3)->Unit(benchmark::kNanosecond);

// Starts at -1 so that a run in which the Gatling benchmark was filtered out can't pass for zero
// allocations.
long long gBurstAllocations = -1;
long long gBursts = 0;
int gBulletsPerBurst = 0;

// One burst: the trigger pulled for a frame, then the frames of its five volleys 0.05 s apart.
int Burst(game::PlayerController& hero, std::vector<game::BulletGatlingGun*>& bullets) {
  // Puts every bullet back to inactive, so the whole pool is available and the count below covers
  // this burst alone.
  for (auto* b : bullets) b->gameObject().SetActive(false);
  // Brings the elapsed time up to the delay, so the gun needn't wait out its delay of 10 before
  // firing again.
  hero.timeElapsed = hero.delayTime;
  engine::ui::VirtualInput::SetButton("Fire1", true);
  Frame();
  engine::ui::VirtualInput::SetButton("Fire1", false);
  // Eighteen frames are 0.3 s, while the fifth volley comes 0.2 s after the first, which leaves
  // 0.1 s to spare.
  for (int i = 0; i < 18; ++i) Frame();
  int flying = 0;
  for (auto* b : bullets) flying += b->gameObject().activeSelf() ? 1 : 0;
  return flying;
}

void BM_GatlingBurst(benchmark::State& state) {
  GameScene scene(game::GunType::GatlingGun, false);
  std::vector<game::BulletGatlingGun*> bullets;
  // Forty bullets are more than the fifteen a burst fires, so the pool needn't grow during the
  // measurement.
  for (int i = 0; i < 40; ++i) {
    GameObject* b = GameObject::Create("GatlingGunBullet");
    b->SetActive(false);
    auto* c = b->AddComponent<game::BulletGatlingGun>();
    c->timeDisable = 2;
    scene.pooling->AddToPool("GatlingGunBullet", b);
    bullets.push_back(c);
  }
  scene.hero->abiDoubleBullet = 2;  // three bullets a volley
  scene.hero->abiMultiShoot = 4;    // five volleys
  scene.hero->delayTime = 10;       // one burst per trigger pull
  // Warm-up bursts run before the counter is read, which keeps first-use allocations out of the
  // figure.
  for (int i = 0; i < 4; ++i) Burst(*scene.hero, bullets);
  const long long before = bench::Allocations();
  for (auto _ : state) gBulletsPerBurst = Burst(*scene.hero, bullets);
  gBurstAllocations = bench::Allocations() - before;
  gBursts = state.iterations();
}
BENCHMARK(BM_GatlingBurst)->Iterations(200)->Unit(benchmark::kMicrosecond);

// Gives 0 for a benchmark that has no recorded time, for instance one left out by a filter.
double Fastest(const bench::RecordingReporter&, const std::map<std::string, double>& best, const char* name) {
  auto it = best.find(name);
  return it == best.end() ? 0 : it->second;
}

// Keeps the lowest CPU time of each benchmark's repetitions, as the one least disturbed by other
// load, and passes the runs on to the base reporter.
class FastestReporter : public bench::RecordingReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Repetitions also produce aggregate rows such as mean and standard deviation; letting those
      // in would corrupt the minimum.
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      // The first repetition inserts its time and later ones can only lower it: 120, 100, 110
      // leaves 100. The key is the bare function name, without the repetition suffix, which is
      // what main looks up.
      auto [it, fresh] = best.try_emplace(r.run_name.function_name, r.GetAdjustedCPUTime());
      if (!fresh) it->second = std::min(it->second, r.GetAdjustedCPUTime());
    }
    bench::RecordingReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best;  // fastest repetition, per iteration
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  FastestReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintRatio("electro target search, 40 enemies",
                    Fastest(reporter, reporter.best, "BM_ElectroTargets"),
                    Fastest(reporter, reporter.best, "BM_RawCircleOverlap"), 2.0, "ns");
  bench::PrintRatio("laser ray, 40 enemies", Fastest(reporter, reporter.best, "BM_LaserRay"),
                    Fastest(reporter, reporter.best, "BM_RawRay"), 2.0, "ns");
  // The verdict also demands 15 bullets, 3 times 5, because a burst that failed to fire would
  // allocate nothing and pass.
  std::printf(
      "Gatling burst (3 bullets x 5 volleys, %d bullets flying) heap allocations after warm-up: %lld over "
      "%lld "
      "bursts (budget 0) %s\n",
      gBulletsPerBurst, gBurstAllocations, gBursts,
      gBurstAllocations == 0 && gBulletsPerBurst == 15 ? "OK" : "OVER");
  benchmark::Shutdown();
  return 0;
}
