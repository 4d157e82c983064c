/*
 * Keeps the list of enabled drawables and turns it into a frame: each one is culled against the
 * camera's view, the rest draw into a shared batch, and screen passes follow after a flush.
 * Drawables enter and leave through their own enable, disable and destructor hooks. Each stores
 * its slot in the list, so removal needs no search and leaves a null hole that a later compaction
 * closes.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/io/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollower.h"
#include "engine/render/Drawable.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenMask.h"
#include "engine/render/ShapeLibrary.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine::render {

RenderSystem& RenderSystem::Instance() {
  // Never destroyed: drawables torn down by other statics at exit still unregister here.
  static auto* system = new RenderSystem();
  return *system;
}

// Built on first request; Reset destroys it, so don't hold the reference across a Reset.
GlyphCache& RenderSystem::glyphs() {
  if (!glyphs_) glyphs_ = std::make_unique<GlyphCache>();
  return *glyphs_;
}

ShapeLibrary& RenderSystem::shapes() {
  if (!shapes_) shapes_ = std::make_unique<ShapeLibrary>();
  return *shapes_;
}

// An index of 0 or more means already listed, so a repeated call cannot make a drawable draw
// twice.
void RenderSystem::Register(Drawable* d) {
  if (d->registryIndex_ >= 0) return;
  // Runs that rarely draw (headless) would only ever add: the holes that disabled drawables left
  // are closed here once they are most of the list, outside a pass, so it stays bounded.
  if (!drawing_ && holes_ > kMinHolesToCompact && holes_ * 2 > static_cast<int>(drawables_.size())) Compact();
  d->registryIndex_ = static_cast<int>(drawables_.size());
  drawables_.push_back(d);
}

// The slot is nulled, not erased, so other drawables' indices stay right and a pass under way
// skips nothing. Setting the index to -1 makes the destructor's call after OnDisable harmless.
void RenderSystem::Unregister(Drawable* d) {
  if (d->registryIndex_ < 0) return;
  drawables_[static_cast<size_t>(d->registryIndex_)] = nullptr;
  d->registryIndex_ = -1;
  ++holes_;
}

// Slides survivors down in registration order and rewrites their indices: A, null, B becomes A, B,
// with B's index going from 2 to 1.
void RenderSystem::Compact() {
  if (holes_ == 0) return;
  size_t out = 0;
  for (Drawable* d : drawables_) {
    if (!d) continue;
    d->registryIndex_ = static_cast<int>(out);
    drawables_[out++] = d;
  }
  drawables_.resize(out);
  holes_ = 0;
}

int RenderSystem::registeredCount() const {
  return static_cast<int>(drawables_.size()) - holes_;
}

void RenderSystem::Render(const Camera& camera) {
  Render(camera.view());
}

// Does nothing until a renderer is ready; the overload taking a batch needs no renderer at all.
void RenderSystem::Render(const CameraView& view) {
  if (!renderer_ || !renderer_->ready()) return;
  Render(view, renderer_->batch());
}

void RenderSystem::Render(const CameraView& view, SpriteBatch& batch) {
  Compact();
  drawing_ = true;
  DrawContext ctx{batch, view, view.WorldToScreenMatrix()};
  runtime::Rect visible = view.visibleWorldRect();
  lastDrawn_ = lastCulled_ = 0;
  // Index loop: a drawable may enable another while drawing (appends; holes wait for the next pass).
  for (size_t i = 0; i < drawables_.size(); ++i) {
    Drawable* d = drawables_[i];
    if (!d) continue;
    runtime::Rect b;
    // When GetBounds returns false the drawable is never culled. The comparisons are strict, so
    // bounds that just touch the view's edge still draw.
    if (d->GetBounds(b) && (b.x > visible.x + visible.w || b.x + b.w < visible.x ||
                            b.y > visible.y + visible.h || b.y + b.h < visible.y)) {
      ++lastCulled_;
      continue;
    }
    d->Draw(ctx);
    ++lastDrawn_;
  }
  drawing_ = false;
}

// Without a camera the frame is still cleared, to a dark grey, and the screen passes still run.
// The first flush keeps world geometry apart from what the passes add to the same batch.
void RenderSystem::RenderFrame(const Camera* camera) {
  if (!renderer_ || !renderer_->ready()) return;
  renderer_->BeginFrame(camera ? camera->backgroundColor : runtime::Color::Hex(0x202020));
  if (camera) Render(*camera);
  renderer_->Flush();
  for (size_t i = 0; i < passes_.size(); ++i) passes_[i].fn(renderer_->batch());
  renderer_->Flush();
}

// Passes stay sorted by order, and equal orders run in the order they were added: with 0, 10, 10
// present, a new 10 goes last and a new 5 goes second. The returned id is what RemoveScreenPass
// takes.
int RenderSystem::AddScreenPass(ScreenPass pass, int order) {
  int id = nextPassId_++;
  Pass p{id, order, std::move(pass)};
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                             [](int o, const Pass& existing) { return o < existing.order; });
  passes_.insert(at, std::move(p));
  return id;
}

// An unknown id removes nothing; the remaining passes keep their order.
void RenderSystem::RemoveScreenPass(int id) {
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; }),
                passes_.end());
}

// Registered drawables stay listed, and both caches are rebuilt when next asked for. The pass id
// counter is not rewound, so an old id cannot match a pass added later.
void RenderSystem::Reset() {
  renderer_ = nullptr;
  passes_.clear();
  glyphs_.reset();
  shapes_.reset();
  lastDrawn_ = lastCulled_ = 0;
}

void RenderSystem::RegisterComponents() {
  using io::ComponentRegistry;
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<CameraFollower>("CameraFollower");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<ShapeRenderer>("ShapeRenderer");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<TextMesh>("TextMesh");
  ComponentRegistry::Register<ScreenMask>("ScreenMask");
}

// Drawable's registration lives here beside the registry it feeds.
void Drawable::OnEnable() {
  RenderSystem::Instance().Register(this);
}

void Drawable::OnDisable() {
  RenderSystem::Instance().Unregister(this);
}

// Covers a drawable destroyed while still enabled, which would otherwise leave a dangling pointer
// for the next pass.
Drawable::~Drawable() {
  RenderSystem::Instance().Unregister(this);
}

void Drawable::SetSortingLayerName(std::string_view name) {
  sortingLayer = SortingLayer::ValueOf(name);
}

std::string_view Drawable::sortingLayerName() const {
  return SortingLayer::NameOf(sortingLayer);
}

}  // namespace engine::render
