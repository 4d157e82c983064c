// Interface figures: the per-frame refresh of a HUD-sized canvas tree (layout, matrices,
// opacity, clips) with nothing changed and with the whole tree re-laid out, beside the bare
// anchor arithmetic for the same rectangles; a frame of pointer routing; drawing into the
// batch; and heap allocations of a steady interface frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocCounter.h"
#include "bench/support/Figures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteBatch.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VirtualButton.h"

using namespace engine;
using runtime::Vec2;

namespace {

// BuildHud places the panels on a grid of 8 columns and 5 rows, which 40 fills exactly. A 41st
// panel would land in row 5, with vertical anchors from 1.0 to 1.2.
constexpr int kPanels = 40;
constexpr int kItemsPerPanel = 6;  // each item: a button with a background and a label

int gElements = 0;
ui::RectTransform* gRootPanel = nullptr;

// Counts what it creates: gElements is both the printed size of the tree and the length of the raw
// anchor arrays. An element made without this helper has to be counted by hand, as the canvas is.
ui::RectTransform* Element(const char* name, ui::RectTransform* parent) {
  ++gElements;
  return ui::RectTransform::Create(name, parent);
}

// A canvas shaped like the game's HUD and panels: panels of buttons with labels, a masked list,
// the joystick and the fire button.
void BuildHud() {
  // The runtime and the interface system outlive a benchmark, so the tree of the previous one has
  // to go first or it would be refreshed and drawn as well.
  runtime::Runtime::Instance().Reset();
  ui::UISystem::Reset();
  // The 1 is the canvas, made without Element. The total comes to 1 canvas + 1 root + 40 panels *
  // (1 + 6 * 2) + 4 for zone, ring, knob and fire button = 526.
  gElements = 1;
  ui::Canvas* canvas = ui::Canvas::Create("Hud");
  gRootPanel = Element("Root", canvas->rectTransform());
  gRootPanel->Stretch(40, 40, 40, 40);
  for (int p = 0; p < kPanels; ++p) {
    ui::RectTransform* panel = Element("Panel", gRootPanel);
    // p / 8 divides as integers to give the row before the float division scales it. Panel 10 is
    // column 2, row 1, with anchors (0.25, 0.2) to (0.375, 0.4).
    panel->SetAnchors({(p % 8) / 8.0f, (p / 8) / 5.0f}, {(p % 8 + 1) / 8.0f, (p / 8 + 1) / 5.0f});
    panel->SetSizeDelta({-8, -8});
    panel->gameObject().AddComponent<ui::Image>()->color = {0.1f, 0.1f, 0.2f, 0.8f};
    panel->gameObject().AddComponent<ui::CanvasGroup>();
    if (p % 10 == 0) panel->gameObject().AddComponent<ui::RectMask>();
    for (int i = 0; i < kItemsPerPanel; ++i) {
      ui::RectTransform* item = Element("Button", panel);
      item->SetAnchors({0.1f, i / float(kItemsPerPanel)}, {0.9f, (i + 1) / float(kItemsPerPanel)});
      item->SetSizeDelta({0, -4});
      item->gameObject().AddComponent<ui::Image>()->color = {0.3f, 0.7f, 0.3f, 1};
      item->gameObject().AddComponent<ui::Button>();
      ui::RectTransform* label = Element("Label", item);
      label->Stretch(4, 2, 4, 2);
      auto* text = label->gameObject().AddComponent<ui::Text>();
      text->fontSize = 14;
      text->SetText("Upgrade 120<sprite=0>");
    }
  }
  ui::RectTransform* zone = Element("Zone", canvas->rectTransform());
  zone->SetAnchors({0, 0}, {0.4f, 0.6f});
  zone->SetSizeDelta({0, 0});
  zone->gameObject().AddComponent<ui::Graphic>();
  ui::RectTransform* ring = Element("Ring", zone);
  ring->SetAnchors({0, 0}, {0, 0});
  ring->SetSizeDelta({240, 240});
  ring->SetAnchoredPosition({260, 260});
  ui::RectTransform* knob = Element("Knob", ring);
  knob->SetSizeDelta({100, 100});
  auto* stick = zone->gameObject().AddComponent<ui::Joystick>();
  stick->background = ring;
  stick->handle = knob;
  ui::RectTransform* fire = Element("Fire", canvas->rectTransform());
  fire->SetAnchors({1, 0}, {1, 0});
  fire->SetSizeDelta({220, 220});
  // On a 1920 x 1080 canvas this is 1920 - 200 = 1720 across and 200 up from the bottom, so 1080 -
  // 200 = 880 down the window: the point where BM_UIPointerFrame puts its second pointer.
  fire->SetAnchoredPosition({-200, 200});
  fire->gameObject().AddComponent<ui::Image>();
  fire->gameObject().AddComponent<ui::VirtualButton>();
  ui::UISystem::SetScreen(ui::ScreenMapping::ForWindow(1920, 1080));
  ui::UISystem::Refresh();
}

void BM_UIRefreshClean(benchmark::State& state) {
  BuildHud();
  for (auto _ : state) ui::UISystem::Refresh();
  state.counters["elements"] = gElements;
}
BENCHMARK(BM_UIRefreshClean);

void BM_UIRefreshRelayout(benchmark::State& state) {
  BuildHud();
  float inset = 40;
  for (auto _ : state) {
    // Both values are exact in a float, so the == test flips each time and no iteration repeats
    // the inset of the one before.
    inset = inset == 40 ? 41 : 40;  // every stretched rectangle below changes size
    gRootPanel->Stretch(inset, 40, 40, 40);
    ui::UISystem::Refresh();
  }
}
BENCHMARK(BM_UIRefreshRelayout);

// The anchor arithmetic alone for the same number of rectangles, in flat arrays.
void BM_RawAnchorMath(benchmark::State& state) {
  // Needed only for gElements, so that the arrays match the HUD in length; the rectangles below
  // are made up and do not read the tree.
  BuildHud();
  struct R {
    Vec2 aMin, aMax, pivot, pos, size;
    int parent;
  };
  struct Out {
    float x, y, w, h;
  };
  std::vector<R> rects(gElements);
  std::vector<Out> out(gElements);
  for (int i = 0; i < gElements; ++i) {
    float f = static_cast<float>(i % 7) / 7;
    // The parent (i - 1) / 8 is smaller than i for each i from 1 up, as 9 hangs under 1, so one
    // forward pass finds each parent already computed.
    rects[i] = {{f, f}, {1 - f * 0.5f, 1}, {0.5f, 0.5f}, {1, 2}, {-4, -4}, i == 0 ? -1 : (i - 1) / 8};
  }
  for (auto _ : state) {
    out[0] = {0, 0, 1920, 1080};
    for (int i = 1; i < gElements; ++i) {
      const R& r = rects[i];
      const Out& p = out[r.parent];
      // Size is the anchor span times the parent's size plus the size delta; position is the pivot
      // point less the pivot's share of the size. Rectangle 7, anchored (0, 0) to (1, 1) under the
      // root, gets w = 1920 - 4 = 1916, px = 960 + 1 = 961 and x = 961 - 958 = 3.
      float w = (r.aMax.x - r.aMin.x) * p.w + r.size.x, h = (r.aMax.y - r.aMin.y) * p.h + r.size.y;
      float px = p.x + (r.aMin.x + (r.aMax.x - r.aMin.x) * r.pivot.x) * p.w + r.pos.x;
      float py = p.y + (r.aMin.y + (r.aMax.y - r.aMin.y) * r.pivot.y) * p.h + r.pos.y;
      out[i] = {px - w * r.pivot.x, py - h * r.pivot.y, w, h};
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RawAnchorMath);

// One frame of routing: a thumb on the stick and a finger on the fire button.
void BM_UIPointerFrame(benchmark::State& state) {
  BuildHud();
  ui::ScreenMapping screen = ui::ScreenMapping::ForWindow(1920, 1080);
  std::vector<ui::PointerInput> down = {{1, {300, 800}, ui::PointerPhase::Down},
                                        {2, {1720, 880}, ui::PointerPhase::Down}};
  // The presses happen once, outside the timed loop, so the loop measures pointers that are
  // already down.
  ui::UIInput::ProcessPointers(down, screen);
  std::vector<ui::PointerInput> held = {{1, {340, 790}, ui::PointerPhase::Held},
                                        {2, {1720, 880}, ui::PointerPhase::Held}};
  for (auto _ : state) {
    held[0].position.x = held[0].position.x == 340 ? 360 : 340;
    ui::UIInput::ProcessPointers(held, screen);
  }
  ui::UIInput::Reset();
}
BENCHMARK(BM_UIPointerFrame);

render::SpriteBatch gBatch;

void BM_UIRenderToBatch(benchmark::State& state) {
  BuildHud();
  auto& rs = render::RenderSystem::Instance();
  for (auto _ : state) {
    // Without the clear the batch would grow with each iteration, and pieceCount below would no
    // longer describe one frame.
    gBatch.Clear();
    ui::UISystem::Render(gBatch, &rs.glyphs(), &rs.shapes());
  }
  state.counters["pieces"] = gBatch.pieceCount();
}
BENCHMARK(BM_UIRenderToBatch);

long long gSteadyAllocs = -1;

void BM_UISteadyFrame(benchmark::State& state) {
  BuildHud();
  auto& rs = render::RenderSystem::Instance();
  ui::ScreenMapping screen = ui::ScreenMapping::ForWindow(1920, 1080);
  std::vector<ui::PointerInput> held = {{1, {340, 790}, ui::PointerPhase::Held}};
  std::vector<ui::PointerInput> down = {{1, {300, 800}, ui::PointerPhase::Down}};
  ui::UIInput::ProcessPointers(down, screen);
  // Works on vectors built beforehand and captured by reference, so building the input adds no
  // allocation to the count.
  auto frame = [&] {
    runtime::Time::BeginFrame(1.0f / 60.0f);
    ui::UIInput::ProcessPointers(held, screen);
    ui::VirtualInput::NewFrame();
    runtime::Runtime::Instance().RunUpdate();
    runtime::Runtime::Instance().RunLateUpdate();
    gBatch.Clear();
    ui::UISystem::Render(gBatch, &rs.glyphs(), &rs.shapes());
  };
  for (int i = 0; i < 30; ++i) frame();  // warm-up: glyphs, scratch storage
  long long before = bench::Allocations();
  for (auto _ : state) frame();
  // A total over the timed frames, not an average, so a single allocation in one frame still
  // shows. The library may call this function several times; the count of the last call remains.
  gSteadyAllocs = bench::Allocations() - before;
  ui::UIInput::Reset();
}
BENCHMARK(BM_UISteadyFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  std::printf("HUD tree: %d elements\n", gElements);
  // The times are divided by 1000 to print as us, so they are taken as nanoseconds. Both refreshes
  // are set against the raw anchor pass over the same number of rectangles.
  bench::PrintRatio("UI refresh, nothing changed", t["BM_UIRefreshClean"] / 1000.0,
                    t["BM_RawAnchorMath"] / 1000.0, 20.0, "us");
  bench::PrintRatio("UI refresh, whole tree re-laid out", t["BM_UIRefreshRelayout"] / 1000.0,
                    t["BM_RawAnchorMath"] / 1000.0, 25.0, "us");
  bench::PrintBeside("UI pointer frame (two pointers)", t["BM_UIPointerFrame"] / 1000.0,
                     t["BM_UIRefreshClean"] / 1000.0, "us");
  bench::PrintBeside("UI draw into the batch", t["BM_UIRenderToBatch"] / 1000.0,
                     t["BM_UIRefreshClean"] / 1000.0, "us");
  bench::PrintCount("steady UI frame heap allocations (total over the run)",
                    static_cast<double>(gSteadyAllocs), 0, "allocations");
  render::RenderSystem::Instance().Reset();
  benchmark::Shutdown();
  return 0;
}
