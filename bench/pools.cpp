// Pool lookups: GetPooledObject with a free object against a hash-map lookup plus a queue pop and
// push of the same kind, and the allocations it makes once warm.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "engine/io/AssetLoader.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "game/core/ObjectPooling.h"

using engine::runtime::GameObject;

namespace {

// Stays at -1 if the benchmark never runs, which tells that case from a true count of zero.
long long gPoolAllocs = -1;

void BM_GetPooledObject(benchmark::State& state) {
  // The random suffix gives each call its own preferences folder, so runs don't share files.
  auto dir =
      std::filesystem::temp_directory_path() / ("gunner-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  std::string error;
  engine::io::Preferences::Open(dir, &error);
  engine::platform::AppConfig config;
  config.headless = true;
  engine::platform::Application::Instance().Configure(config);
  auto* pooling = GameObject::Create("ObjectPooling")->AddComponent<game::ObjectPooling>();
  // Every shipped pool name exists; one is filled with plain objects, so the figure is the
  // lookup and the ring rather than template loading.
  const char* name = "BulletAK47";
  for (int i = 0; i < 40; ++i) pooling->AddToPool(name, GameObject::Create("bullet"));
  for (std::size_t i = 0; i < game::EnumCount<game::EffectEnum>(); ++i) {
    pooling->AddToPool(game::EnumName(static_cast<game::EffectEnum>(i)), nullptr);
  }
  // Taken after the pools are filled, so only the lookups are counted.
  long long before = bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(pooling->GetPooledObject(name));
  // Assigned, not added: with no fixed iteration count the library may call this function several
  // times with growing counts, and the last call's figure stands. That is also why each call
  // cleans up after itself.
  gPoolAllocs = bench::Allocations() - before;
  engine::runtime::Runtime::Instance().Reset();
  // Preferences are closed before their folder is deleted.
  engine::io::Preferences::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GetPooledObject);

void BM_HashMapQueueBaseline(benchmark::State& state) {
  std::unordered_map<std::string, std::queue<GameObject*>> pools;
  for (std::size_t i = 0; i < game::EnumCount<game::EffectEnum>(); ++i) {
    // Indexing alone inserts an empty queue, so the map holds every pool name.
    pools[std::string(game::EnumName(static_cast<game::EffectEnum>(i)))];
  }
  auto& q = pools["BulletAK47"];
  // Made-up non-null addresses, 64 to 2560. They are only moved around and must never be
  // dereferenced.
  for (int i = 0; i < 40; ++i) q.push(reinterpret_cast<GameObject*>(static_cast<std::uintptr_t>(i + 1) * 64));
  // Built once outside the loop, so the baseline times hashing and comparing but not making the
  // key.
  std::string name = "BulletAK47";
  for (auto _ : state) {
    // No check for a missing key is needed, because the name was inserted above.
    auto& pool = pools.find(name)->second;
    GameObject* o = pool.front();
    pool.pop();
    // Returning the popped pointer to the back keeps the queue at 40, so front() always has an
    // element.
    pool.push(o);
    benchmark::DoNotOptimize(o);
  }
}
BENCHMARK(BM_HashMapQueueBaseline);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  // The keys are plain names because neither benchmark is registered with arguments or a fixed
  // iteration count, which would add a suffix.
  bench::PrintRatio("GetPooledObject with a free object", t["BM_GetPooledObject"],
                    t["BM_HashMapQueueBaseline"], 1.5, "ns");
  bench::PrintCount("GetPooledObject heap allocations once warm", static_cast<double>(gPoolAllocs), 0,
                    "allocations");
  benchmark::Shutdown();
  return 0;
}
