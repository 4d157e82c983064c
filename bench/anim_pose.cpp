// Skeletal pose cost: 100 skeletons of 25 bones, each playing a looping body animation on track
// 0 and an upper-body layer on track 1, advanced, posed and composed into world transforms once
// per frame. Baseline, in the same run and interleaved with it: a flat loop composing the same
// number of bone world transforms from precomputed local transforms. Budget: 2x the baseline.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/Figures.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"

using namespace engine::anim;
using engine::runtime::Affine2;

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 25;
constexpr float kFrame = 1.0f / 60.0f;

// A 25-bone tree (each bone hangs off bone (i - 1) / 2), a 0.8 s body cycle keying every bone's
// rotation (bezier and linear segments) plus a few translations, and a 0.3 s layer keying eight.
std::shared_ptr<SkeletonData> MakeRig() {
  auto data = std::make_shared<SkeletonData>();
  for (int i = 0; i < kBones; ++i) {
    BoneData b;
    b.name = "b" + std::to_string(i);
    b.parent = i == 0 ? -1 : (i - 1) / 2;
    b.x = i == 0 ? 0 : 0.3f;
    b.y = i == 0 ? 0 : 0.1f * (i % 3);
    b.rotation = 10.0f * (i % 5);
    data->AddBone(b);
  }
  Animation* run = data->AddAnimation("run", 0.8f);
  for (int i = 1; i < kBones; ++i) {
    Timeline rot(Timeline::Type::Rotate, i);
    const float a[] = {-20, 25, -15, 20, -20};
    for (int k = 0; k < 5; ++k) {
      float v = a[k] + i;
      rot.AddKey(0.2f * k, &v, k % 2 ? Curve::Bezier(0.42f, 0, 0.58f, 1) : Curve::Linear());
    }
    run->AddTimeline(std::move(rot));
    if (i % 4 == 0) {
      Timeline tr(Timeline::Type::Translate, i);
      for (int k = 0; k < 3; ++k) {
        float v[2] = {0.02f * k, 0.05f * (k % 2)};
        tr.AddKey(0.4f * k, v, Curve::Linear());
      }
      run->AddTimeline(std::move(tr));
    }
  }
  Animation* upper = data->AddAnimation("upper", 0.3f);
  for (int i = 1; i <= 8; ++i) {
    Timeline rot(Timeline::Type::Rotate, i);
    for (int k = 0; k < 3; ++k) {
      float v = 15.0f * (k % 2) - i;
      rot.AddKey(0.15f * k, &v, Curve::Linear());
    }
    upper->AddTimeline(std::move(rot));
  }
  return data;
}

struct Figure {
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
};

struct LocalTransform {
  float x, y, rotation, scaleX, scaleY;
};

// The two passes run alternately in one loop, each timed on its own, so both see the same
// machine load; the figure is the ratio of their totals.
void BM_PoseVsFlat(benchmark::State& st) {
  auto data = MakeRig();
  std::vector<Figure> figures;
  for (int i = 0; i < kSkeletons; ++i) {
    Figure f{std::make_unique<Skeleton>(data), std::make_unique<AnimationState>(data)};
    f.state->SetAnimation(0, "run", true)->trackTime = 0.013f * i;
    f.state->SetAnimation(1, "upper", true)->trackTime = 0.007f * i;
    figures.push_back(std::move(f));
  }
  std::vector<int> parents;
  for (const BoneData& b : data->bones()) parents.push_back(b.parent);
  std::vector<LocalTransform> locals(kSkeletons * kBones);
  for (int s = 0; s < kSkeletons; ++s)
    for (int b = 0; b < kBones; ++b) locals[s * kBones + b] = {0.3f, 0.1f * (b % 3), 7.0f * b + s, 1, 1};
  std::vector<Affine2> world(kSkeletons * kBones);

  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, flatSeconds = 0;
  for (auto _ : st) {
    auto t0 = Clock::now();
    for (int s = 0; s < kSkeletons; ++s) {
      const LocalTransform* l = &locals[s * kBones];
      Affine2* w = &world[s * kBones];
      for (int b = 0; b < kBones; ++b) {
        Affine2 m = Affine2::TRS({l[b].x, l[b].y}, l[b].rotation, {l[b].scaleX, l[b].scaleY});
        w[b] = parents[b] < 0 ? m : w[parents[b]] * m;
      }
    }
    benchmark::DoNotOptimize(world.data());
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    for (Figure& f : figures) {
      f.state->Update(kFrame);
      f.state->Apply(*f.skeleton);
      f.skeleton->UpdateWorldTransform();
    }
    benchmark::DoNotOptimize(figures.back().skeleton->bones().back().world());
    auto t2 = Clock::now();
    flatSeconds += std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(st.iterations());
  st.counters["engine_us"] = engineSeconds / n * 1e6;
  st.counters["flat_us"] = flatSeconds / n * 1e6;
}

}  // namespace

BENCHMARK(BM_PoseVsFlat)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& counters = reporter.counters["BM_PoseVsFlat/min_time:1.000"];
  double engine = counters["engine_us"];
  double flat = counters["flat_us"];
  double ratio = flat > 0 ? engine / flat : 0;
  std::printf("anim pose: engine %.1f us, flat %.1f us, ratio %.2f (budget 2.0) %s\n", engine, flat, ratio,
              ratio <= 2.0 ? "OK" : "OVER");
  benchmark::Shutdown();
}
