// Render figures on the headless 1920x1080 software target.
// - Frame build and submission of 2,000 sprites, 40 meshes standing in for skeletons (25 quads
//   each) and 500 particles through the render pass and batcher, against handing the very same
//   triangles (captured once from the batcher, same grouping) straight to SDL_RenderGeometry.
//   SDL's software renderer draws each call at once, and its pixel filling would hide the cost
//   being measured, so the budget figure runs with a one-pixel clip rectangle: SDL still takes
//   and transforms every vertex, but fills next to nothing. The same pair is also measured with
//   full rasterisation, for reference.
// - Updating 50 world text labels whose numbers change every frame (same one-pixel clip).
// - Textures created and heap allocations made per frame once warm.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Transform.h"

using namespace engine::render;
using engine::runtime::Color;
using engine::runtime::GameObject;
using engine::runtime::Rng;
using engine::runtime::Vec2;

namespace {

constexpr int kSprites = 2000, kMeshes = 40, kQuadsPerMesh = 25, kParticleSystems = 5, kParticlesEach = 100;
constexpr int kLabels = 50;
constexpr int kWarmUpFrames = 5;

Renderer& Device() {
  static Renderer renderer;
  if (!renderer.ready()) {
    std::string error;
    if (!renderer.Init({.headless = true}, &error)) std::fprintf(stderr, "renderer: %s\n", error.c_str());
    RenderSystem::Instance().SetRenderer(&renderer);
  }
  return renderer;
}

CameraView View() {
  CameraView v;
  v.orthographicSize = 5;
  return v;
}

// Keeps SDL's per-vertex work but skips almost all pixel filling.
void ClipToOnePixel(Renderer& r, bool on) {
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderSetClipRect(r.sdl(), on ? &one : nullptr);
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Figures gathered while the benchmarks run, printed at the end.
struct Figures {
  double engineDrawCalls = 0, rawDrawCalls = 0, triangles = 0;
  double sceneTextures = -1, sceneAllocsPerFrame = -1;
  double labelTextures = -1, labelAllocsPerFrame = -1;
} gFigures;

void BuildScene() {
  engine::runtime::Runtime::Instance().Reset();
  Device();
  ShapeLibrary& shapes = RenderSystem::Instance().shapes();
  std::vector<ShapeSprite> looks;
  for (int i = 0; i < 4; ++i) {
    ShapeDesc d;
    d.kind = i % 2 ? ShapeDesc::Kind::Ellipse : ShapeDesc::Kind::RoundedBox;
    d.width = 0.3f + 0.05f * i;
    d.height = 0.3f;
    d.cornerRadius = 0.05f;
    d.fill = Color::Hex(0x40A0E0 + 0x202000 * static_cast<uint32_t>(i));
    d.outlineWidth = 0.03f;
    looks.push_back(shapes.Get(d));
  }
  Rng rng(42);
  auto range = [&](float lo, float hi) { return lo + (hi - lo) * rng.Value(); };
  for (int i = 0; i < kSprites; ++i) {
    auto* s = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    const ShapeSprite& look = looks[static_cast<size_t>(i) % looks.size()];
    s->sprite = look.region;
    s->size = {look.bounds.w, look.bounds.h};
    s->sortingOrder = i % 4;
    s->transform().SetPosition({range(-8.5f, 8.5f), range(-4.7f, 4.7f)});
    s->transform().SetRotation(range(0, 360));
  }
  for (int m = 0; m < kMeshes; ++m) {
    auto* mesh = GameObject::Create("Skeleton")->AddComponent<MeshRenderer>();
    mesh->texture = looks[0].region;
    mesh->sortingOrder = 4;
    for (int q = 0; q < kQuadsPerMesh; ++q) {
      Vec2 o{(q % 5) * 0.25f - 0.6f, (q / 5) * 0.25f - 0.6f};
      int b = static_cast<int>(mesh->vertices.size());
      mesh->vertices.insert(mesh->vertices.end(),
                            {o, o + Vec2{0.3f, 0}, o + Vec2{0.3f, 0.3f}, o + Vec2{0, 0.3f}});
      mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
      mesh->triangles.insert(mesh->triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    mesh->transform().SetPosition({range(-7, 7), range(-3.5f, 3.5f)});
  }
  for (int p = 0; p < kParticleSystems; ++p) {
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop(true);
    ps->maxParticles = kParticlesEach;
    ps->startLifetime = {1e6f, 1e6f};
    ps->startSpeed = {0.5f, 2};
    ps->startSize = {0.05f, 0.15f};
    ps->shape = ParticleSystem::EmitShape::Circle;
    ps->shapeRadius = 2;
    ps->blend = BlendMode::Additive;
    ps->renderMode = ParticleSystem::RenderMode::Stretched;
    ps->sortingOrder = 5;
    ps->transform().SetPosition({-6.0f + 3 * p, 0});
    ps->Emit(kParticlesEach);
    ps->Simulate(0.05f);
  }
}

// Engine frames and raw replays alternate within one loop, so both see the same machine load;
// each is timed on its own and reported as a counter (microseconds per frame).
void SubmitFrames(benchmark::State& state, bool raster) {
  BuildScene();
  Renderer& r = Device();
  CameraView view = View();
  // The baseline: the same triangles, exactly as the batcher groups them, captured once.
  std::vector<SpriteBatch::Run> runs;
  SpriteBatch capture;
  RenderSystem::Instance().Render(view, capture);
  capture.Capture(runs);
  std::vector<SDL_Texture*> handles;
  for (const SpriteBatch::Run& run : runs)
    handles.push_back(run.texture ? run.texture->Sync(r.sdl()) : nullptr);

  ClipToOnePixel(r, !raster);
  for (int i = 0; i < kWarmUpFrames; ++i) {  // textures upload, vectors reach their size
    RenderSystem::Instance().Render(view, r.batch());
    r.Flush();
    SDL_RenderFlush(r.sdl());
  }
  uint64_t textures = Texture::createdCount();
  long long engineAllocs = 0, frames = 0;
  double engineSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    long long before = bench::Allocations();
    auto t0 = std::chrono::steady_clock::now();
    RenderSystem::Instance().Render(view, r.batch());
    r.Flush();
    auto t1 = std::chrono::steady_clock::now();
    engineAllocs += bench::Allocations() - before;
    SDL_RenderFlush(r.sdl());

    auto t2 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < runs.size(); ++i) {
      const SpriteBatch::Run& run = runs[i];
      if (handles[i]) SDL_SetTextureBlendMode(handles[i], ToSdlBlend(run.blend));
      SDL_RenderGeometry(r.sdl(), handles[i], run.vertices.data(), static_cast<int>(run.vertices.size()),
                         run.indices.data(), static_cast<int>(run.indices.size()));
    }
    auto t3 = std::chrono::steady_clock::now();
    SDL_RenderFlush(r.sdl());
    engineSeconds += Seconds(t0, t1);
    rawSeconds += Seconds(t2, t3);
    ++frames;
    state.SetIterationTime(Seconds(t0, t1) + Seconds(t2, t3));
  }
  ClipToOnePixel(r, false);
  double n = frames > 0 ? static_cast<double>(frames) : 1;
  state.counters["engine_us"] = engineSeconds / n * 1e6;
  state.counters["raw_us"] = rawSeconds / n * 1e6;
  state.counters["drawCalls"] = r.batch().lastDrawCalls();
  state.counters["rawCalls"] = static_cast<double>(runs.size());
  state.counters["triangles"] = r.batch().lastTriangles();
  if (raster) return;
  gFigures.engineDrawCalls = r.batch().lastDrawCalls();
  gFigures.rawDrawCalls = static_cast<double>(runs.size());
  gFigures.triangles = r.batch().lastTriangles();
  gFigures.sceneTextures = static_cast<double>(Texture::createdCount() - textures);
  gFigures.sceneAllocsPerFrame = static_cast<double>(engineAllocs) / n;
}
void BM_Submit(benchmark::State& state) {
  SubmitFrames(state, false);
}
void BM_SubmitRasterised(benchmark::State& state) {
  SubmitFrames(state, true);
}
BENCHMARK(BM_Submit)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_SubmitRasterised)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

// 50 damage-number labels whose text changes every frame. The update is setting the text, laying
// it out and writing the glyph quads into the batch; handing those quads to SDL is counted
// apart (it is the same per-triangle submission cost the frame figure measures).
void BM_LabelUpdate(benchmark::State& state) {
  engine::runtime::Runtime::Instance().Reset();
  Renderer& r = Device();
  ClipToOnePixel(r, true);
  std::vector<TextMesh*> labels;
  for (int i = 0; i < kLabels; ++i) {
    auto* t = GameObject::Create("Popup")->AddComponent<TextMesh>();
    t->outlineWidth = 2;
    t->transform().SetPosition({-8.0f + (i % 10) * 1.7f, -4.0f + (i / 10) * 1.8f});
    labels.push_back(t);
  }
  char text[24];
  int frame = 0;
  auto update = [&] {
    for (int i = 0; i < kLabels; ++i) {
      std::snprintf(text, sizeof text, "-%d", (frame * 7919 + i * 104729) % 100000);
      labels[static_cast<size_t>(i)]->SetText(text);
    }
    RenderSystem::Instance().Render(View(), r.batch());
    ++frame;
  };
  // Warm-up shows every digit, so the glyph cache holds them all.
  for (int i = 0; i < 20; ++i) {
    update();
    r.Flush();
    SDL_RenderFlush(r.sdl());
  }
  uint64_t textures = Texture::createdCount();
  long long allocs = 0, frames = 0;
  double updateSeconds = 0, submitSeconds = 0;
  for (auto _ : state) {
    long long before = bench::Allocations();
    auto t0 = std::chrono::steady_clock::now();
    update();
    auto t1 = std::chrono::steady_clock::now();
    r.Flush();
    auto t2 = std::chrono::steady_clock::now();
    allocs += bench::Allocations() - before;
    updateSeconds += Seconds(t0, t1);
    submitSeconds += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
    ++frames;
    SDL_RenderFlush(r.sdl());
  }
  ClipToOnePixel(r, false);
  double n = frames > 0 ? static_cast<double>(frames) : 1;
  state.counters["update_us"] = updateSeconds / n * 1e6;
  state.counters["submit_us"] = submitSeconds / n * 1e6;
  gFigures.labelTextures = static_cast<double>(Texture::createdCount() - textures);
  gFigures.labelAllocsPerFrame = static_cast<double>(allocs) / n;
}
BENCHMARK(BM_LabelUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto counter = [&](const std::string& bench, const char* name) {
    for (const auto& [full, c] : reporter.counters)
      if (full.rfind(bench + "/", 0) == 0 && c.count(name)) return static_cast<double>(c.at(name));
    return -1.0;
  };
  double engine = counter("BM_Submit", "engine_us"), raw = counter("BM_Submit", "raw_us");
  if (engine >= 0 && raw > 0) {
    double ratio = engine / raw;
    std::printf(
        "render submit: engine %.1f us, raw %.1f us, ratio %.2f (budget 1.3) %s [%g triangles, %g vs %g "
        "calls]\n",
        engine, raw, ratio, ratio <= 1.3 ? "OK" : "OVER", gFigures.triangles, gFigures.engineDrawCalls,
        gFigures.rawDrawCalls);
  }
  double engineFull = counter("BM_SubmitRasterised", "engine_us"),
         rawFull = counter("BM_SubmitRasterised", "raw_us");
  if (engineFull >= 0 && rawFull > 0) {
    std::printf(
        "render submit with software rasterisation: engine %.1f us, raw %.1f us, ratio %.2f (for "
        "reference)\n",
        engineFull, rawFull, engineFull / rawFull);
  }
  double labels = counter("BM_LabelUpdate", "update_us"),
         labelSubmit = counter("BM_LabelUpdate", "submit_us");
  if (labels >= 0) {
    double ms = labels / 1000.0;
    std::printf(
        "text labels: 50 labels changing numbers %.3f ms per frame (budget 0.2 ms) %s [SDL submission of "
        "their "
        "quads %.3f ms more]\n",
        ms, ms <= 0.2 ? "OK" : "OVER", labelSubmit / 1000.0);
  }
  if (gFigures.sceneTextures >= 0 && gFigures.labelTextures >= 0) {
    bench::PrintCount("render textures created after warm-up",
                      gFigures.sceneTextures + gFigures.labelTextures, 0, "textures");
  }
  if (gFigures.sceneAllocsPerFrame >= 0 && gFigures.labelAllocsPerFrame >= 0) {
    bench::PrintCount("render heap allocations per frame after warm-up (scene)", gFigures.sceneAllocsPerFrame,
                      0, "allocations");
    bench::PrintCount("render heap allocations per frame after warm-up (labels)",
                      gFigures.labelAllocsPerFrame, 0, "allocations");
  }
  engine::runtime::Runtime::Instance().Reset();
  RenderSystem::Instance().Reset();
  benchmark::Shutdown();
  return 0;
}
